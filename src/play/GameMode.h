// The three modes, and the start ball table of level play.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/core/Asset.h"

namespace Tolvaris::GameComponents::MapGenerator {

enum class GameMode {
    Normal = 0,
    Ball100 = 1,
    Classic = 2,
};

class StartBallCountConfig : public Platform::Asset {
public:
    // The mode's rule: the level's entry of the table (the index clamped into it) or its fixed
    // count; a mode without a rule starts with 52.
    int GetStartBallCount(GameMode gameMode, int currentLevelIndex) const;
    int GetBallCountInNormalMode(int currentLevelIndex) const;

    std::vector<int> ballCountByLevel{1};  // level 0, 1, 2...; at least one entry
    // Per mode: a fixed count, or nothing for the table. The mode records replace these.
    std::map<GameMode, std::optional<int>> countByMode{
        {GameMode::Normal, std::nullopt}, {GameMode::Ball100, 100}, {GameMode::Classic, 1}};
};

}  // namespace Tolvaris::GameComponents::MapGenerator
