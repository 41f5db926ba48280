// The saved results of every won level: stars for the level list, the next level to play.
#pragma once

#include <memory>

#include "data/AbstractSavedDataObject.h"
#include "progression/LevelResult.h"

namespace Tolvaris::GameComponents::MapResultSavedObject {

class MapResultSavedObject : public Packs::DataManager::AbstractSavedDataObject<std::shared_ptr<AllLevelResultData>> {
public:
    bool HaveDataInitialized();
    // The record of the level, or null.
    LevelResult* GetLevelResult(int levelIndex);
    // -1 with no result yet.
    int BiggestLevelIndexPassed();
    // The first win stores a new list (events raised); later wins change the stored list in place,
    // which reaches the file with the next forced save.
    void SaveResult(const LevelResult& result);

    static void RegisterSavedTypes();
};

}  // namespace Tolvaris::GameComponents::MapResultSavedObject
