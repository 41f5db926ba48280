// Paying the daily bonus and remembering the paid days.
#include "progression/DailyBonusManager.h"

#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::DailyBonus {

using Packs::DataManager::SavedStringSet;

std::shared_ptr<SavedStringSet> DailyBonusManager::ListDateGotReward() {
    Packs::DataManager::IDataStorage* storage = dataStore.Value();
    if (!storage) return nullptr;
    // The set is shared, not copied: BuffRewardToday inserts into it and then only asks the
    // storage to save.
    return storage->GetData<std::shared_ptr<SavedStringSet>>(kPaidDaysKey, std::make_shared<SavedStringSet>());
}

bool DailyBonusManager::CheckGotRewardToday() {
    const std::shared_ptr<SavedStringSet> days = ListDateGotReward();
    return days && days->values.contains(ToDayKeyCheckBuffReward());
}

std::optional<LocalDate> DailyBonusManager::LatestPaidDay() {
    const std::shared_ptr<SavedStringSet> days = ListDateGotReward();
    std::optional<LocalDate> latest;
    if (!days) return latest;
    for (const std::string& key : days->values) {
        // Keys are compared as dates, and one that does not read as a date is passed over.
        const std::optional<LocalDate> day = LocalDate::FromKey(key);
        if (day && (!latest || *day > *latest)) latest = day;
    }
    return latest;
}

void DailyBonusManager::CheckRewardToday() {
    // The null test is needed as well, since CheckGotRewardToday also answers false without a
    // storage, which would look like an unpaid day.
    if (!ListDateGotReward() || CheckGotRewardToday()) return;
    // With the 10th as the latest paid day and the clock set back to the 8th, nothing is paid on
    // the 8th or 9th; the 10th is stopped by the test above, and the 11th pays again.
    if (const std::optional<LocalDate> latest = LatestPaidDay(); latest && *latest > today()) {
        Platform::Log::Warning("Daily bonus already paid on " + latest->ToKey() + ", after today " +
                               ToDayKeyCheckBuffReward() + ": the clock was set back");
        return;
    }
    BuffRewardToday();
}

// Does not check whether today is already paid; CheckRewardToday does that, so a direct call pays
// once more.
void DailyBonusManager::BuffRewardToday() {
    const std::shared_ptr<SavedStringSet> days = ListDateGotReward();
    // Both are tested before anything changes, so diamonds are never added without the day being
    // recorded, nor the reverse.
    if (!days || !currentDiamond) return;
    currentDiamond->AddInt(bonusDiamond);
    days->values.insert(ToDayKeyCheckBuffReward());
    // A checkpoint: a crash before the next save must not pay the day again.
    if (Packs::DataManager::IDataStorage* storage = dataStore.Value()) storage->SaveData(false);
    // Raised last, so listeners find the diamonds added and the day recorded.
    onRewardPaid.Invoke(bonusDiamond);
}

}  // namespace Tolvaris::GameComponents::DailyBonus
