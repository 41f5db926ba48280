// Snapshot fields, with the block records stored by their four field names.
#include "play/GameStageData.h"

#include <deque>

#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::GameStageDataObject {

namespace {
// BlockData stays a plain record for the board; this view gives it a stored form.
class BlockDataRecord : public Packs::DataManager::SavedRecord {
public:
    explicit BlockDataRecord(BlockData* target = nullptr) : _target(target ? target : &_own) {}
    std::string TypeName() const override { return "Tolvaris.GameComponents.MapStore.BlockData"; }
    void VisitFields(Packs::DataManager::FieldVisitor& v) override {
        v.Int("positionX", _target->positionX);
        v.Int("positionY", _target->positionY);
        v.Int("type", _target->type);
        v.Int("health", _target->health);
    }

private:
    BlockData _own;
    BlockData* _target;
};

class BlockListSlot : public Packs::DataManager::RecordListSlot {
public:
    explicit BlockListSlot(std::vector<BlockData>& list) : _list(list) {}
    std::string ElementTypeName() const override { return BlockDataRecord().TypeName(); }
    size_t Size() const override { return _list.size(); }
    Packs::DataManager::SavedRecord& At(size_t index) override { return View(_list.at(index)); }
    Packs::DataManager::SavedRecord& Append() override { return View(_list.emplace_back()); }
    void Clear() override { _list.clear(); }

private:
    // Views live as long as the slot, which lives for one visit.
    Packs::DataManager::SavedRecord& View(BlockData& data) { return _views.emplace_back(&data); }

    std::vector<BlockData>& _list;
    std::deque<BlockDataRecord> _views;
};
}  // namespace

void GameStageData::VisitFields(Packs::DataManager::FieldVisitor& v) {
    v.Int("levelIndex", levelIndex);
    BlockListSlot blocks(mapData);
    v.RecordList("mapData", blocks);
    v.Int("ballCountRemain", ballCountRemain);
    v.Int("bottomSpace", bottomSpace);
    v.Int("score", score);
    v.Int("maxScore", maxScore);
    // Added later: a save without it reads as nothing to take back.
    Packs::DataManager::VisitRecord(v, "timeBackStage", timeBackStage);
    // Added later: a save without it reads as an untripled next shot.
    v.Bool("enableTripleBall", enableTripleBall);
}

void GameStageDataObject::ClearData() {
    SetValue(std::make_shared<GameStageData>());
    Platform::Log::Warning("Clear Saved Data!");
}

void GameStageDataObject::RegisterSavedTypes() { Packs::DataManager::SavedRecordTypes::Register<GameStageData>(); }

}  // namespace Tolvaris::GameComponents::GameStageDataObject
