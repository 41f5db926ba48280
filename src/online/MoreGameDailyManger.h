// Opens the more-games popup by itself once a calendar day, shortly after start, when online and
// there are games to show.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "online/PopupMoreApp.h"
#include "online/StoreGameManager.h"
#include "platform/core/Component.h"
#include "platform/device/NetworkReachability.h"
#include "progression/LocalDate.h"

namespace GameComponents::StoreGameManager {

class MoreGameDailyManger : public Platform::Component {
public:
    static constexpr const char* kDataKey = "ListDateShowMoreGames";
    static void RegisterSavedTypes();

    void Start() override;
    // After the delay it also waits while isOtherScreenUp holds, so that it never covers the
    // day's bonus or a reward. With no list stored yet it asks the store for one first, and opens
    // only once it has a game to show: an empty box that says "Offline" never opens by itself.
    // The day counts only when the popup opens.
    Platform::FrameRoutine CheckForShowMoreGameToday();
    bool isInternetConnected() const;
    bool HasGamesToShow() const;
    bool TodayAlreadyShowMoreGames();
    // Today's local date as "MM/dd/yyyy" with the date separator of the current culture.
    std::string ToDayKeyCheckShowMoreGames() const;
    std::set<std::string>& ListDateShowMoreGames();

    Platform::ObjectPtr<PopupMoreApp> popupMoreApp;
    StoreGameManager* storeGameManager = nullptr;        // the list the popup shows
    Packs::InterfaceObject::InterfaceObject<Packs::DataManager::IDataStorage> dataStore;
    bool isNeedShowMoreAppPopup = false;
    float checkDelaySeconds = 1;                         // game time after start
    char dateSeparator = '/';                            // the culture's
    std::function<Platform::Reachability()> reachability = Platform::NetworkReachability::Current;
    std::function<bool()> isOtherScreenUp;               // another popup or a full-screen ad shows

private:
    std::set<std::string> _unstored;  // stands in when no storage is wired
};

}  // namespace GameComponents::StoreGameManager
