// Endless rows: the gate on the field's height, the row marks, and the draws that make one row.
#include "board/ClassicGenerateProcess.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "board/MapGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "ui/ListUtilities.h"

namespace Tolvaris::GameComponents::MapGenerator {

namespace {
constexpr int kColumns = 9;
constexpr int kMinBlocksPerRow = 4;
constexpr int kMaxBlocksPerRow = 8;
constexpr int kFirstItemRow = 5;
constexpr float kItemChance = 0.5f;    // an item column when the draw is above it
constexpr float kSingleHealth = 0.2f;  // health r when the draw is above it, else 2r

// The kinds of the live templates, in list order; a template that is gone is left out.
std::vector<int> Kinds(const std::vector<Platform::ObjectPtr<const BlockView>>& templates) {
    std::vector<int> kinds;
    for (const auto& view : templates) {
        if (const BlockView* live = view.Get()) kinds.push_back(live->blockType);
    }
    return kinds;
}

template <class T>
const T& PickUniform(const std::vector<T>& list) {
    return list[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(list.size())))];
}
}  // namespace

void ClassicGenerateProcess::MethodGenerate(MapGenerator& mapGenerator) {
    _lastMaxY = 0;
    _lastMinY = 0;
    mapGenerator.SetListBlockWaitToGenerate(mapGenerator.InputBlockData());
    mapGenerator.Pooler().InActiveAll();
    if (mapGenerator.processData) mapGenerator.processData->UpdateShowBlock(mapGenerator);
}

bool ClassicGenerateProcess::HaveBlockWaitToGenerate(MapGenerator& /*mapGenerator*/) { return true; }

void ClassicGenerateProcess::UpdateShowBlock(MapGenerator& mapGenerator) {
    const MapMover::IMapMover* mover = mapGenerator.GetMapMover();
    // Without a mover the store is taken to stand at its parent's origin.
    const int64_t offset = mover ? mover->OffsetMap() : 0;
    const int64_t s = mapGenerator.SafeDistanceWithBottomToGenerateBlock();
    if (static_cast<int64_t>(_lastMaxY) - s < -offset) ExtendWaitingList(mapGenerator);
    // Placing through ourselves would ask for this step again without end.
    if (!normalGenerateProcess || normalGenerateProcess == this) {
        Platform::Log::Error("ClassicGenerateProcess needs a normalGenerateProcess other than itself; no block is placed",
                             this);
        return;
    }
    normalGenerateProcess->UpdateShowBlock(mapGenerator);
}

void ClassicGenerateProcess::ExtendWaitingList(MapGenerator& mapGenerator) {
    _lastMinY = _lastMaxY;
    std::vector<BlockData>& waiting = mapGenerator.ListBlockWaitToGenerate();
    if (!waiting.empty()) {
        const auto [low, high] = std::minmax_element(
            waiting.begin(), waiting.end(), [](const BlockData& a, const BlockData& b) { return a.positionY < b.positionY; });
        _lastMaxY = std::max(_lastMaxY, high->positionY);
        _lastMinY = std::min(_lastMinY, low->positionY);
    }
    const std::vector<BlockView*> active = mapGenerator.ActiveBlocks();
    for (const BlockView* block : active) {
        _lastMaxY = std::max(_lastMaxY, block->GridPosition().y);
        _lastMinY = std::min(_lastMinY, block->GridPosition().y);
    }
    const int64_t end = static_cast<int64_t>(_lastMinY) + mapGenerator.SafeDistanceWithBottomToGenerateBlock();
    // _lastMaxY stays: the next extension finds these rows waiting or on the board.
    for (int64_t r = static_cast<int64_t>(_lastMaxY) + 1; r < end; ++r) {
        if (!MakeRow(static_cast<int>(r), waiting)) return;
    }
}

int ClassicGenerateProcess::DrawCount(int r) {
    const float a = std::min((static_cast<float>(r) + 1.0f) / 3.0f, static_cast<float>(kMaxBlocksPerRow));
    const int c = Platform::Mathf::RoundToInt(a);
    // Rows 1 to 6 give a bound below 4, which the draw answers with 4.
    return Platform::Random::Range(kMinBlocksPerRow, c + 1);
}

bool ClassicGenerateProcess::MakeRow(int r, std::vector<BlockData>& list) const {
    const std::vector<int> kinds = Kinds(listBlockView);
    if (kinds.empty()) {
        Platform::Log::Error("ClassicGenerateProcess has no block in listBlockView; endless row " + std::to_string(r) +
                                 " is not made",
                             this);
        return false;
    }
    const BlockView* addBall = addBallItemView.Get();
    if (!addBall) {
        Platform::Log::Error("ClassicGenerateProcess has no addBallItemView; endless row " + std::to_string(r) +
                                 " is not made",
                             this);
        return false;
    }

    const int count = DrawCount(r);
    std::vector<int> columns(kColumns);
    std::iota(columns.begin(), columns.end(), 0);
    Packs::ListUtilities::Shuffle(columns);
    columns.resize(static_cast<size_t>(count));

    int itemColumn = -1;
    if (r >= kFirstItemRow && Platform::Random::Value() > kItemChance) itemColumn = PickUniform(columns);
    const int ballColumn = PickUniform(columns);

    const std::vector<int> items = Kinds(listItemView);
    for (const int x : columns) {
        BlockData block;
        block.health = Platform::Random::Value() > kSingleHealth ? r : 2 * r;
        block.positionX = x;
        block.positionY = r;
        block.type = PickUniform(kinds);
        if (x == itemColumn) {
            if (items.empty()) {
                Platform::Log::Error("ClassicGenerateProcess has no block in listItemView; column " + std::to_string(x) +
                                         " of endless row " + std::to_string(r) + " stays an ordinary block",
                                     this);
            } else {
                block.type = PickUniform(items);
            }
        }
        if (x == ballColumn) block.type = addBall->blockType;
        list.push_back(block);
    }
    return true;
}

}  // namespace Tolvaris::GameComponents::MapGenerator
