// The daily reset keyed on the local date in the preference store.
#include "progression/MissionManager.h"

#include <algorithm>
#include <cstdint>

#include "platform/io/Prefs.h"
#include "services/localize/CurrentLanguage.h"
#include "services/localize/LanguageNumbers.h"
#include "services/localize/TextLocalize.h"

namespace Packs::Mission {

// Keeps the mission counts: raises them, resets the daily ones once per date, merges in the
// per-day counters and finds missions to show or claim. Start resets before it reads the counters;
// in the other order the reset would wipe the count just read, and yesterday's claim mark would
// block the read.
void AddMissionProgress(DataManager::SavedDataIntObject* progress, int amount) {
    if (!progress || amount <= 0) return;
    const int count = progress->Value();
    if (count < 0) return;
    // Comparing with INT32_MAX - amount avoids the overflow that count + amount could cause; the
    // count stops at INT32_MAX.
    progress->SetValue(count > INT32_MAX - amount ? INT32_MAX : count + amount);
}

std::string MissionItem::Title() const {
    if (!titleText) return title;
    const TextLocalize::Language language = TextLocalize::CurrentLanguage::SelectedLanguage();
    return TextLocalize::FillPlaceholders(titleText->GetText(language, limitEnd), {TextLocalize::GroupDigits(limitEnd, language)});
}

void MissionManager::Start() {
    DailyReset();
    ReadDailyCounters();
}

std::string MissionManager::ToDayKeyPlayPref() { return PrefsMission::ToDayKeyKeyPref(); }

void MissionManager::DailyReset() {
    const std::string key = ToDayKeyPlayPref();
    if (Platform::Prefs::HasKey(key)) return;
    for (MissionItem& mission : missionDaily) {
        if (mission.progress) mission.progress->SetValue(0);
    }
    // The date is the key itself, so tomorrow's key is absent and the reset runs again without
    // anything being cleared.
    Platform::Prefs::SetInt(key, 1);
}

void MissionManager::ReadDailyCounters() {
    for (MissionItem& mission : missionDaily) {
        if (!mission.progress || mission.IsClaimedToday()) continue;
        if (std::find(countedByDailyCounter.begin(), countedByDailyCounter.end(), mission.type) == countedByDailyCounter.end())
            continue;
        const int today = PrefsMission::processDailyMission(mission.type);
        // Only raises the count, so reading the same counter twice adds nothing: with 3 stored, a
        // counter of 2 leaves 3 and one of 5 makes it 5.
        if (today > mission.Count()) mission.progress->SetValue(today);
    }
}

MissionItem* MissionManager::FindMission(MissionType type) {
    for (auto* list : {&missionDaily, &missionMain}) {
        for (MissionItem& mission : *list) {
            if (mission.type == type) return &mission;
        }
    }
    return nullptr;
}

bool MissionManager::HasRewardWaiting() {
    for (auto* list : {&missionDaily, &missionMain}) {
        for (const MissionItem& mission : *list) {
            if (!mission.IsClaimedToday() && mission.Count() >= mission.limitEnd) return true;
        }
    }
    return false;
}

}  // namespace Packs::Mission
