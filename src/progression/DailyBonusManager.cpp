// Paying the daily bonus and remembering the paid days.
#include "progression/DailyBonusManager.h"

#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::DailyBonus {

namespace BaseDataStorage = Packs::DataManager::BaseDataStorage;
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

std::optional<LocalDate> DailyBonusManager::LastCheckedDay() {
    Packs::DataManager::IDataStorage* storage = dataStore.Value();
    if (!storage) return std::nullopt;
    const BaseDataStorage::DataDict* dict = storage->Dict();
    if (!dict || !dict->Contains(kLastCheckedDayKey)) return LatestPaidDay();
    const std::optional<LocalDate> day = LocalDate::FromKey(storage->GetData<std::string>(kLastCheckedDayKey, ""));
    return day ? day : LatestPaidDay();
}

void DailyBonusManager::CheckRewardToday() {
    if (!ListDateGotReward()) return;
    const std::optional<LocalDate> last = LastCheckedDay();
    const LocalDate now = LocalDate::Today();
    if (last && *last == now) return;
    Packs::DataManager::IDataStorage* storage = dataStore.Value();
    storage->SetData(kLastCheckedDayKey, now.ToKey());
    if (last && *last > now) {
        // The clock went back, or had been ahead: today counts as checked, and the bonus comes
        // again from tomorrow. Paying now would pay twice for one day whenever the clock swings.
        Platform::Log::Warning("Daily bonus last checked on " + last->ToKey() + ", after today " + now.ToKey() +
                               ": the clock was set back; the next bonus comes tomorrow");
        return;
    }
    // A day may come again after a clock set back: it never pays twice.
    if (CheckGotRewardToday()) return;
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
