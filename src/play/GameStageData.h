// The snapshot of a running game, stored to resume it after a restart or to go back a shot.
#pragma once

#include <memory>
#include <vector>

#include "board/BlockData.h"
#include "data/AbstractSavedDataObject.h"
#include "data/SavedRecord.h"

namespace Tolvaris::GameComponents::GameStageDataObject {

using MapStore::BlockData;

class GameStageData : public Packs::DataManager::SavedRecord {
public:
    std::string TypeName() const override { return "Tolvaris.GameComponents.GameStageDataObject.GameStageData"; }
    void VisitFields(Packs::DataManager::FieldVisitor& v) override;

    int32_t levelIndex = -1;         // -1: no saved game
    std::vector<BlockData> mapData;  // the active blocks, then the ones still waiting
    int32_t ballCountRemain = 0;     // balls owned at that moment, untripled
    int32_t bottomSpace = 0;         // free rows below the lowest block that must be cleared
    int32_t score = 0;
    int32_t maxScore = 0;            // where the score bar is full
    // The position undo goes back to; null: nothing to take back. Snapshots kept for undo
    // never hold one of their own.
    std::shared_ptr<GameStageData> timeBackStage;
    bool enableTripleBall = false;   // the next shot fires three times ballCountRemain
};

class GameStageDataObject : public Packs::DataManager::AbstractSavedDataObject<std::shared_ptr<GameStageData>> {
public:
    // Stores a record meaning "no saved game" and logs "Clear Saved Data!".
    void ClearData();

    static void RegisterSavedTypes();
};

}  // namespace Tolvaris::GameComponents::GameStageDataObject
