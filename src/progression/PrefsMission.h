// Mission kinds, and a per-day counter of each kind in the preference store.
#pragma once

#include <string>

namespace Packs::Mission {

enum class MissionType {
    daily_quest_complete = 0,
    enter_the_state = 1,
    enter_classic_mode = 2,
    enter_100_ball_mode = 3,
    view_state_result = 4,
    play_turn_mode = 5,
    play_retry_game = 6,
    get_turn_mode_star = 7,
    continue_game = 8,
    use_item = 9,
};

// "daily_quest_complete" and so on; empty for a value outside the enumeration.
std::string MissionTypeName(MissionType type);
bool IsDailyMission(MissionType type);

class PrefsMission {
public:
    // Today's local date as "MM/dd/yyyy".
    static std::string ToDayKeyKeyPref();
    static std::string KeySavePref(MissionType missionType);
    // Today's counter of the kind; 0 when never counted today.
    static int processDailyMission(MissionType missionType);
    // One more won game today.
    static void UpdateDailyRequestComplete();
};

}  // namespace Packs::Mission
