// Start ball counts.
#include "play/GameMode.h"

#include <algorithm>

namespace Tolvaris::GameComponents::MapGenerator {

int StartBallCountConfig::GetBallCountInNormalMode(int currentLevelIndex) const {
    if (ballCountByLevel.empty()) return 1;
    const int last = static_cast<int>(ballCountByLevel.size()) - 1;
    return ballCountByLevel[static_cast<size_t>(std::clamp(currentLevelIndex, 0, last))];
}

int StartBallCountConfig::GetStartBallCount(GameMode gameMode, int currentLevelIndex) const {
    switch (gameMode) {
        case GameMode::Normal: return GetBallCountInNormalMode(currentLevelIndex);
        case GameMode::Ball100: return 100;
        case GameMode::Classic: return 1;
    }
    return 52;
}

}  // namespace Tolvaris::GameComponents::MapGenerator
