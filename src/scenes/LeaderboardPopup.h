// Builds the leaderboard popup: tabs of the four boards, the scrolling list, the player's own
// line and the nickname line. The menu opens it with OpenLeaderboard.
#pragma once

#include "online/PopupLeaderBoard.h"

namespace Platform {
class SceneObject;
}

namespace BrickVolley {

class OnlineAssets;
class UiAssets;

// Under the popup manager's object, hidden until opened.
Harnoth::GameComponents::LeaderBoard::PopupLeaderBoard& MakeLeaderboardPopup(Platform::SceneObject& managerObject,
                                                                             OnlineAssets& online, UiAssets& ui);
// Opens the popup and sends the best score when the server has not confirmed it yet; the boards
// are fetched again once it is taken.
void OpenLeaderboard(Harnoth::GameComponents::LeaderBoard::PopupLeaderBoard& popup, OnlineAssets& online);

}  // namespace BrickVolley
