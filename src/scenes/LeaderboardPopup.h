// Builds the leaderboard popup: tabs of the four boards, the scrolling list, the player's own
// line and the nickname line; every menu gets it with its button through AddLeaderboardToMenu.
#pragma once

#include "online/PopupLeaderBoard.h"

namespace Platform {
class SceneObject;
}

namespace BrickVolley {

class MenuAssets;
class OnlineAssets;
class UiAssets;

// Under the popup manager's object, hidden until opened.
Harnoth::GameComponents::LeaderBoard::PopupLeaderBoard& MakeLeaderboardPopup(Platform::SceneObject& managerObject,
                                                                             OnlineAssets& online, UiAssets& ui);
// Opens the popup and sends the best score when the server has not confirmed it yet; the boards
// are fetched again once it is taken.
void OpenLeaderboard(Harnoth::GameComponents::LeaderBoard::PopupLeaderBoard& popup, OnlineAssets& online);
// Every menu built from now on gets the popup and a button for it in its bottom row.
void AddLeaderboardToMenu(MenuAssets& menu, OnlineAssets& online);

}  // namespace BrickVolley
