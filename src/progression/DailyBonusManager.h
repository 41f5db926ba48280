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

    // Stays with its scene: the check runs again each time a menu opens.
    void Awake() override { MakeSingleton(false); }
    void OnEnable() override { CheckRewardToday(); }

    // Pays today's bonus unless it was paid today, or on a later day than today (a clock set back
    // must not pay the days in between again).
    void CheckRewardToday();
    bool CheckGotRewardToday();
    // Adds the bonus (one write), records today, then raises onRewardPaid.
    void BuffRewardToday();
    // The stored set of paid days; recorded empty when absent. Null without a storage.
    std::shared_ptr<Packs::DataManager::SavedStringSet> ListDateGotReward();
    std::string ToDayKeyCheckBuffReward() const { return today().ToKey(); }

    Packs::DataManager::SavedDataIntObject* currentDiamond = nullptr;            // the player's diamonds
    Packs::InterfaceObject::InterfaceObject<Packs::DataManager::IDataStorage> dataStore;  // holds the paid days
    int bonusDiamond = 300;                                                      // editor: the day's bonus
    Platform::BoundEvent<int> onRewardPaid;                                      // shows the amount paid
    std::function<LocalDate()> today = LocalDate::Today;                         // the device's clock

private:
    // The latest paid day that reads as a date; nothing before the first payment.
    std::optional<LocalDate> LatestPaidDay();
};

}  // namespace Tolvaris::GameComponents::DailyBonus
