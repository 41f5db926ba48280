// Builds the more-games popup (a scrolling list of banners and its status line) and puts it in
// every menu with a button in the bottom row and the once-a-day opener.
#pragma once

#include "online/PopupMoreApp.h"

namespace Platform {
class SceneObject;
}

namespace BrickVolley {

class MenuAssets;
class OnlineAssets;
class UiAssets;

// Under the popup manager's object, hidden until opened. A banner's tap opens its store link
// through the safe link opener (http and https only).
GameComponents::StoreGameManager::PopupMoreApp& MakeMoreGamesPopup(Platform::SceneObject& managerObject, OnlineAssets& online,
                                                                   UiAssets& ui);
// Every menu built from now on gets the popup, a button for it in its bottom row and, unless the
// menu is only passed through on the way into a game, the daily opener, which waits while
// another popup or a full-screen ad shows.
void AddMoreGamesToMenu(MenuAssets& menu, OnlineAssets& online);

}  // namespace BrickVolley
