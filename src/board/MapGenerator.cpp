// Block placement, the active list, and the level process.
#include "board/MapGenerator.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::MapGenerator {

// Turns block records into pooled views and relays what happens to them. Generate stores the input
// and hands over to processData, which empties the board and fills the waiting list; its show step
// then moves records that are near enough into GenerateBlockData. That show step has to run again
// as the board changes, because records beyond the limit stay waiting.
void MapGenerator::Generate(const MapData* mapData) { Generate(mapData ? &mapData->blockData : nullptr); }

void MapGenerator::Generate(const std::vector<BlockData>* blocksData) {
    // Copied before the process runs, so the records survive even if the caller passed the waiting
    // list itself, which the process replaces. Null still runs the process, with no records.
    _inputBlockData = blocksData ? *blocksData : std::vector<BlockData>();
    if (processData) processData->MethodGenerate(*this);
}

std::vector<BlockView*> MapGenerator::ActiveBlocks() {
    std::vector<BlockView*> active;
    CollectActiveBlocks(active);
    return active;
}

void MapGenerator::CollectActiveBlocks(std::vector<BlockView*>& into) {
    into.clear();
    ForEachActiveBlock([&into](BlockView& block) { into.push_back(&block); });
}

int MapGenerator::CountActiveBlocks(const BlockAttribute* attribute) const {
    int count = 0;
    ForEachActiveBlock([&count, attribute](const BlockView& block) { count += block.HasAttribute(attribute) ? 1 : 0; });
    return count;
}

bool MapGenerator::HaveBlockWaitToGenerate() { return processData && processData->HaveBlockWaitToGenerate(*this); }

void MapGenerator::UpdateShowBlock() {
    if (processData) processData->UpdateShowBlock(*this);
}

Platform::ScopedConnection MapGenerator::SubscribeOnBlockExplode(std::function<void(BlockView&)> callback) {
    return Platform::Connect(OnBlockExplode, std::move(callback));
}

Platform::ScopedConnection MapGenerator::SubscribeOnBlockDecreaseHealth(std::function<void(BlockView&)> callback) {
    return Platform::Connect(OnBlockDecreaseHealth, std::move(callback));
}

void MapGenerator::GenerateBlockData(const BlockData& blockData) {
    BlockView* blockTemplate = blockTypeToPrefabDefine ? blockTypeToPrefabDefine->GetBlockView(blockData.type) : nullptr;
    if (!blockTemplate) {
        Platform::Log::Error("Cannot Find Block Template For BlockType:" + std::to_string(blockData.type));
        // The record is lost, not retried: UpdateShowBlock has already taken it off the waiting
        // list.
        return;
    }
    BlockView* view = _pooler.GetObj(blockTemplate, blockStore.Get());
    if (!view) return;
    view->SetPosition(blockData.positionX, blockData.positionY);
    view->SetHealth(blockData.health);
    // Set from the record on each placement, since a pooled view may still carry the maximum of an
    // earlier block.
    view->MaxHealth = blockData.health;
    view->Active();
    view->SetEventBlockExplode([this, view] { MyOnBlockExplode(*view); });
    view->SetEventBlockDecreaseHealth([this, view] { MyOnBlockDecreaseHealth(*view); });
}

void MapGenerator::HideAllBlockLowerBottom() {
    if (!mapMover) return;
    const float cellHeight = blockViewConfig ? blockViewConfig->BlockSize().y : 1.0f;
    // With the bottom line at y -4 and cells 1 high the limit is -3: a block centred at -3.5 goes,
    // one at -2.5 stays.
    const float limit = mapMover->WorldBottomY() + cellHeight;
    const BlockAttribute* requireClear = blockAttributeDefine ? blockAttributeDefine->RequireClearAttribute() : nullptr;
    // Listed first: hiding a block may start others.
    CollectActiveBlocks(_lowerBlocks);
    for (BlockView* block : _lowerBlocks) {
        if (block->HasAttribute(requireClear)) continue;
        if (block->WorldPosition().y < limit) block->Inactive();
    }
}

void NormalGenerateProcess::MethodGenerate(MapGenerator& mapGenerator) {
    // Emptied first, because the show step measures from the lowest active block and leftovers
    // would shift its limit.
    mapGenerator.Pooler().InActiveAll();
    std::vector<BlockData> waiting = mapGenerator.InputBlockData();
    // Stable, so records of one row keep their map order and are placed in it.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const BlockData& a, const BlockData& b) { return a.positionY < b.positionY; });
    mapGenerator.SetListBlockWaitToGenerate(std::move(waiting));
    if (mapGenerator.processData) mapGenerator.processData->UpdateShowBlock(mapGenerator);
}

bool NormalGenerateProcess::HaveBlockWaitToGenerate(MapGenerator& mapGenerator) {
    return !mapGenerator.ListBlockWaitToGenerate().empty();
}

void NormalGenerateProcess::UpdateShowBlock(MapGenerator& mapGenerator) {
    // Asks the generator's process, not this object's own list: an endless process answers true
    // even with nothing waiting, hence the empty check further down.
    if (!mapGenerator.processData || !mapGenerator.processData->HaveBlockWaitToGenerate(mapGenerator)) return;
    std::vector<BlockData>& waiting = mapGenerator.ListBlockWaitToGenerate();
    bool anyActive = false;
    int baseRow = 0;
    mapGenerator.ForEachActiveBlock([&](const BlockView& block) {
        baseRow = anyActive ? std::min(baseRow, block.GridPosition().y) : block.GridPosition().y;
        anyActive = true;
    });
    if (!anyActive) {
        if (waiting.empty()) return;
        // With an empty board the lowest waiting row is the base. It is searched for because an
        // endless board's list is not sorted.
        baseRow = waiting.front().positionY;
        for (const BlockData& data : waiting) baseRow = std::min(baseRow, data.positionY);
    }
    // With the lowest active row at 3 and a distance of 10, rows up to and including 13 are placed
    // and row 14 waits.
    const int limit = baseRow + mapGenerator.SafeDistanceWithBottomToGenerateBlock();
    // Due entries leave the list before placing, so a placement that reads the list sees it settled.
    // Taken out of the members while placing, so a placement that comes back here cannot clear them.
    std::vector<BlockData> due = std::move(_due);
    _later.clear();
    due.clear();
    for (const BlockData& data : waiting) (data.positionY <= limit ? due : _later).push_back(data);
    // The swap leaves the old waiting records in _later, which is why it is cleared before each
    // split.
    waiting.swap(_later);
    for (const BlockData& data : due) mapGenerator.GenerateBlockData(data);
    // Hands the buffer back for its capacity; its old records are cleared on the next call.
    _due = std::move(due);
}

}  // namespace Tolvaris::GameComponents::MapGenerator
