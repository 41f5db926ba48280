// One mission as set in the editor: its kind, title, target, reward and the saved count.
#pragma once

#include <string>

#include "data/SavedDataObjects.h"
#include "progression/PrefsMission.h"
#include "services/localize/TextLocalizeData.h"

namespace Packs::Mission {

struct MissionItem {
    // A count below this marks a daily mission whose reward was taken today.
    static constexpr int kClaimedBelow = -9999;
    static constexpr int kClaimedMark = -10000;

    MissionType type = MissionType::daily_quest_complete;
    std::string title;                                   // shown on the row when titleText is unset
    int limitEnd = 1;                                    // the target count
    int reward = 0;                                      // diamonds paid on claim
    DataManager::SavedDataIntObject* progress = nullptr;  // the count
    const TextLocalize::TextLocalizeData* titleText = nullptr;  // the title in the player's language; {0} the target

    bool isDailyMissionType() const { return IsDailyMission(type); }
    bool isMainMissionType() const { return !IsDailyMission(type); }
    int Count() const { return progress ? progress->Value() : 0; }
    bool IsClaimedToday() const { return isDailyMissionType() && Count() < kClaimedBelow; }
    // The title to show now.
    std::string Title() const;
};

// Raises a mission's count by amount. A claimed or otherwise negative count is left alone: adding
// to the claim mark would lift it above the mark and let the reward be taken twice.
void AddMissionProgress(DataManager::SavedDataIntObject* progress, int amount = 1);

}  // namespace Packs::Mission
