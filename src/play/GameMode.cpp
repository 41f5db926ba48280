// Start ball counts.
#include "play/GameMode.h"

#include <algorithm>

namespace Tolvaris::GameComponents::MapGenerator {

int StartBallCountConfig::GetBallCountInNormalMode(int currentLevelIndex) const {
    // Returning here also keeps last from becoming -1, an upper bound below the lower one, which
    // std::clamp does not allow.
    if (ballCountByLevel.empty()) return 1;
    const int last = static_cast<int>(ballCountByLevel.size()) - 1;
    // With three entries, index 7 reads entry 2 and index -1 reads entry 0.
    return ballCountByLevel[static_cast<size_t>(std::clamp(currentLevelIndex, 0, last))];
}

int StartBallCountConfig::GetStartBallCount(GameMode gameMode, int currentLevelIndex) const {
    const auto rule = countByMode.find(gameMode);
    if (rule == countByMode.end()) return 52;
    return rule->second ? *rule->second : GetBallCountInNormalMode(currentLevelIndex);
}

}  // namespace Tolvaris::GameComponents::MapGenerator
