// The record of a won level, and the stored list of them.
#pragma once

#include <vector>

#include "data/SavedRecord.h"

namespace Tolvaris::GameComponents::MapResultSavedObject {

class LevelResult : public Packs::DataManager::SavedRecord {
public:
    LevelResult() = default;
    LevelResult(int32_t star_, int32_t score_, int32_t levelIndex_) : star(star_), score(score_), levelIndex(levelIndex_) {}

    std::string TypeName() const override { return "Tolvaris.GameComponents.MapResultSavedObject.LevelResult"; }
    void VisitFields(Packs::DataManager::FieldVisitor& v) override {
        v.Int("star", star);
        v.Int("score", score);
        v.Int("levelIndex", levelIndex);
    }

    int32_t star = 0;        // stars earned
    int32_t score = 0;       // final score
    int32_t levelIndex = 0;  // 0-based level
};

class AllLevelResultData : public Packs::DataManager::SavedRecord {
public:
    std::string TypeName() const override {
        return "Tolvaris.GameComponents.MapResultSavedObject.AllLevelResultData";
    }
    void VisitFields(Packs::DataManager::FieldVisitor& v) override { Packs::DataManager::VisitRecordList(v, "data", data); }

    std::vector<LevelResult> data;  // at most one per level, in the order first won
};

}  // namespace Tolvaris::GameComponents::MapResultSavedObject
