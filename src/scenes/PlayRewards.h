// The rewards and paid actions of a play scene: the gift and diamond reward popups over the win
// popup, the score of every won level into the reward bar, and the paid action buttons in the
// ready-to-shoot bar beside the pad with the attack animation.
#pragma once

#include "play/GameModeRecord.h"
#include "scenes/GameAssets.h"
#include "scenes/PlayScene.h"
#include "scenes/ScreenAssets.h"
#include "screens/EndGamePopups.h"
#include "screens/PopupInGame.h"

namespace BrickVolley {

// Before the popup manager starts: the popups go under managerObject. The in-game display must
// have its bottom bar, where the paid actions go.
void BuildPlayRewards(Platform::SceneObject& canvas, Platform::SceneObject& managerObject, PlayScene& play, GameAssets& assets,
                      ScreenAssets& screens, const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode,
                      Tolvaris::GameComponents::Popups::PopupWin::PopupWin& win,
                      Tolvaris::GameComponents::Popups::PopupInGame::PopupInGame& display);

}  // namespace BrickVolley
