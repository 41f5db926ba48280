// Opens the more-games popup by itself once a calendar day, shortly after start, when online.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "online/PopupMoreApp.h"
#include "platform/core/Component.h"

namespace GameComponents::StoreGameManager {

class MoreGameDailyManger : public Platform::Component {
public:
    static constexpr const char* kDataKey = "ListDateShowMoreGames";
    static void RegisterSavedTypes();

    void Start() override;
    Platform::FrameRoutine CheckForShowMoreGameToday();
    bool isInternetConnected() const;
    bool TodayAlreadyShowMoreGames();
    // Today's local date as "MM/dd/yyyy" with the date separator of the current culture.
    std::string ToDayKeyCheckShowMoreGames() const;
    std::set<std::string>& ListDateShowMoreGames();

    Platform::ObjectPtr<PopupMoreApp> popupMoreApp;
    Packs::InterfaceObject::InterfaceObject<Packs::DataManager::IDataStorage> dataStore;
    bool isNeedShowMoreAppPopup = false;
    float checkDelaySeconds = 1;                         // game time after start
    char dateSeparator = '/';                            // the culture's
    std::function<int()> reachability;                   // 0 not reachable, 1 carrier, 2 local network

private:
    std::set<std::string> _unstored;  // stands in when no storage is wired
};

}  // namespace GameComponents::StoreGameManager
