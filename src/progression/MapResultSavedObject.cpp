// Level results kept in one saved value.
#include "progression/MapResultSavedObject.h"

#include "data/DataManager.h"

#include <algorithm>

namespace Tolvaris::GameComponents::MapResultSavedObject {

// Keeps level results as one list inside a single saved value, where a null value means nothing
// was saved yet. SaveResult replaces the record with the same levelIndex or appends a new one, so
// it adds no second record for a level. Lookups scan the whole list, as it is in order of first
// saving and not sorted.
void MapResultSavedObject::RegisterSavedTypes() {
    Packs::DataManager::SavedRecordTypes::Register<LevelResult>();
    Packs::DataManager::SavedRecordTypes::Register<AllLevelResultData>();
}

bool MapResultSavedObject::HaveDataInitialized() { return Value() != nullptr; }

// The pointer leads into the stored vector. Use it at once: a later SaveResult that appends may
// move the records.
LevelResult* MapResultSavedObject::GetLevelResult(int levelIndex) {
    const std::shared_ptr<AllLevelResultData> all = Value();
    if (!all) return nullptr;
    auto it = std::find_if(all->data.begin(), all->data.end(),
                           [levelIndex](const LevelResult& r) { return r.levelIndex == levelIndex; });
    return it == all->data.end() ? nullptr : &*it;
}

int MapResultSavedObject::BiggestLevelIndexPassed() {
    const std::shared_ptr<AllLevelResultData> all = Value();
    if (!all || all->data.empty()) return -1;
    // Records saved as levels 3, 7, 5 give 7.
    int biggest = all->data.front().levelIndex;
    for (const LevelResult& r : all->data) biggest = std::max(biggest, r.levelIndex);
    return biggest;
}

void MapResultSavedObject::SaveResult(const LevelResult& result) {
    // Written at the end of this frame, when the result below is in memory.
    Packs::DataManager::DataManager::RequestCheckpoint();
    const std::shared_ptr<AllLevelResultData> all = Value();
    if (!all) {
        auto fresh = std::make_shared<AllLevelResultData>();
        fresh->data.push_back(result);
        SetValue(fresh);
        return;
    }
    // The newest result replaces the whole record, without being compared to the earlier one.
    for (LevelResult& existing : all->data) {
        if (existing.levelIndex == result.levelIndex) {
            existing = result;
            return;
        }
    }
    all->data.push_back(result);
}

}  // namespace Tolvaris::GameComponents::MapResultSavedObject
