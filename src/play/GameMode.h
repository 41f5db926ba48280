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
    // count. Nothing, with the reason logged, for a mode without a rule or an empty table: such a
    // game does not start.
    std::optional<int> GetStartBallCount(GameMode gameMode, int currentLevelIndex) const;
    int GetBallCountInNormalMode(int currentLevelIndex) const;

    std::vector<int> ballCountByLevel{1};  // level 0, 1, 2...; at least one entry
    // Per mode: a fixed count, or nothing for the table; filled from the mode records.
    std::map<GameMode, std::optional<int>> countByMode;
};

}  // namespace Tolvaris::GameComponents::MapGenerator
