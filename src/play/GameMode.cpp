// Start ball counts.
#include "play/GameMode.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::MapGenerator {

// An index outside the table reads its nearest end: with three entries, index 7 reads entry 2 and
// index -1 reads entry 0.
int StartBallCountConfig::GetBallCountInNormalMode(int currentLevelIndex) const {
    // Must come before the clamp: an empty table makes last -1, and std::clamp needs its low bound
    // not above its high one.
    if (ballCountByLevel.empty()) return 1;
    const int last = static_cast<int>(ballCountByLevel.size()) - 1;
    return ballCountByLevel[static_cast<size_t>(std::clamp(currentLevelIndex, 0, last))];
}

std::optional<int> StartBallCountConfig::GetStartBallCount(GameMode gameMode, int currentLevelIndex) const {
    const auto rule = countByMode.find(gameMode);
    if (rule == countByMode.end()) {
        Platform::Log::Error("StartBallCountConfig: mode " + std::to_string(static_cast<int>(gameMode)) +
                             " has no start ball rule (no record in modes.json)");
        return std::nullopt;
    }
    if (rule->second) return *rule->second;
    // Tested here too, since the call below would answer an empty table with 1 and the game would
    // start.
    if (ballCountByLevel.empty()) {
        Platform::Log::Error("StartBallCountConfig: the start ball table is empty");
        return std::nullopt;
    }
    return GetBallCountInNormalMode(currentLevelIndex);
}

}  // namespace Tolvaris::GameComponents::MapGenerator
