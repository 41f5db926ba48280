// The three modes, and the start ball table of level play.
#pragma once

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
    // Normal: the level's entry (the index clamped into the table); Ball100: 100; Classic: 1;
    // anything else: 52.
    int GetStartBallCount(GameMode gameMode, int currentLevelIndex) const;
    int GetBallCountInNormalMode(int currentLevelIndex) const;

    std::vector<int> ballCountByLevel{1};  // level 0, 1, 2...; at least one entry
};

}  // namespace Tolvaris::GameComponents::MapGenerator
