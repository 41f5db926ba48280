// The scene's mission list, and the daily reset that starts the daily missions again each day.
#pragma once

#include <string>
#include <vector>

#include "data/Singleton.h"
#include "progression/MissionItem.h"

namespace Packs::Mission {

class MissionManager : public Singleton<MissionManager> {
public:
    // The list belongs to its scene.
    void Awake() override { MakeSingleton(false); }
    // The daily reset, then the per-day counters are read into their missions.
    void Start() override;

    // Today's local date as "MM/dd/yyyy": the preference key of the day's reset.
    static std::string ToDayKeyPlayPref();
    // At most once per local day: every daily count back to 0, claimed ones too.
    void DailyReset();
    // Daily missions counted by the per-day counters of the preference store take today's
    // counter when it is higher; a claimed mission is left claimed.
    void ReadDailyCounters();
    // The first daily entry of the type, else the first main one; null when neither has it.
    MissionItem* FindMission(MissionType type);
    // Some mission has reached its target and waits to be claimed.
    bool HasRewardWaiting();

    std::vector<MissionItem> missionDaily;  // types 0 to 4
    std::vector<MissionItem> missionMain;   // types 5 to 9
    // Kinds whose count is today's counter of PrefsMission (raised by the game itself).
    std::vector<MissionType> countedByDailyCounter{MissionType::daily_quest_complete};
};

}  // namespace Packs::Mission
