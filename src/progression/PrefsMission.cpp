// Per-day mission counters keyed on the kind's name and the local date.
#include "progression/PrefsMission.h"

#include "platform/io/Prefs.h"
#include "progression/LocalDate.h"

namespace Packs::Mission {

// Builds preference keys from a kind's name and today's local date, and counts under them.
// Yesterday's counter is not cleared here; a new date gives a new key, which reads as 0. The names
// are part of the stored keys, so changing one leaves the day's count behind under the old name.
std::string MissionTypeName(MissionType type) {
    switch (type) {
        case MissionType::daily_quest_complete: return "daily_quest_complete";
        case MissionType::enter_the_state: return "enter_the_state";
        case MissionType::enter_classic_mode: return "enter_classic_mode";
        case MissionType::enter_100_ball_mode: return "enter_100_ball_mode";
        case MissionType::view_state_result: return "view_state_result";
        case MissionType::play_turn_mode: return "play_turn_mode";
        case MissionType::play_retry_game: return "play_retry_game";
        case MissionType::get_turn_mode_star: return "get_turn_mode_star";
        case MissionType::continue_game: return "continue_game";
        case MissionType::use_item: return "use_item";
    }
    return {};
}

// Relies on the enum values: daily kinds are 0 to 4, so a new kind's number decides its group.
bool IsDailyMission(MissionType type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 4; }

std::string PrefsMission::ToDayKeyKeyPref() { return Tolvaris::GameComponents::LocalDate::Today().ToKey(); }

std::string PrefsMission::KeySavePref(MissionType missionType) { return MissionTypeName(missionType) + ToDayKeyKeyPref(); }

int PrefsMission::processDailyMission(MissionType missionType) {
    return Platform::Prefs::GetInt(KeySavePref(missionType), 0);
}

void PrefsMission::UpdateDailyRequestComplete() {
    // Built once, so the read and the write use the same day's key even if midnight falls between
    // them.
    const std::string key = KeySavePref(MissionType::daily_quest_complete);
    Platform::Prefs::SetInt(key, Platform::Prefs::GetInt(key, 0) + 1);
}

}  // namespace Packs::Mission
