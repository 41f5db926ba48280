// The daily diamond bonus: paid once per local calendar day, when the manager is enabled.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "data/SavedDataObjects.h"
#include "data/SavedRecord.h"
#include "data/Singleton.h"
#include "platform/core/Event.h"
#include "progression/LocalDate.h"

namespace Tolvaris::GameComponents::DailyBonus {

class DailyBonusManager : public Singleton<DailyBonusManager> {
public:
    static constexpr const char* kPaidDaysKey = "ListDateGotReward";
    // The day the bonus was last checked, "MM/dd/yyyy": a later day than it may pay.
    static constexpr const char* kLastCheckedDayKey = "DateLastCheckedReward";

    // Stays with its scene: the check runs again each time a menu opens.
    void Awake() override { MakeSingleton(false); }
    void OnEnable() override { CheckRewardToday(); }

    // Pays today's bonus when today comes after the day last checked and was never paid. A day
    // checked after today (the clock set back, or set ahead in an earlier run) is reset to today
    // without paying, so the bonus comes again from tomorrow and each day pays at most once
    // however the clock swings.
    void CheckRewardToday();
    bool CheckGotRewardToday();
    // Adds the bonus (one write), records today, then raises onRewardPaid.
    void BuffRewardToday();
    // The stored set of paid days; recorded empty when absent. Null without a storage.
    std::shared_ptr<Packs::DataManager::SavedStringSet> ListDateGotReward();
    std::string ToDayKeyCheckBuffReward() const { return LocalDate::Today().ToKey(); }

    Packs::DataManager::SavedDataIntObject* currentDiamond = nullptr;            // the player's diamonds
    Packs::InterfaceObject::InterfaceObject<Packs::DataManager::IDataStorage> dataStore;  // holds the paid days
    int bonusDiamond = 300;                                                      // editor: the day's bonus
    Platform::BoundEvent<int> onRewardPaid;                                      // shows the amount paid

private:
    // The latest paid day that reads as a date; nothing before the first payment.
    std::optional<LocalDate> LatestPaidDay();
    // The stored day last checked; the latest paid day for a file written before it was kept.
    std::optional<LocalDate> LastCheckedDay();
};

}  // namespace Tolvaris::GameComponents::DailyBonus
