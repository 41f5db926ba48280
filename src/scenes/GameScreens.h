// The screens of a play scene: the in-game display, the pause and end-of-game popups, the game
// controller and the level loader that starts the saved level when the scene opens.
#pragma once

#include "play/GameModeRecord.h"
#include "scenes/GameAssets.h"
#include "scenes/PlayScene.h"
#include "scenes/ScreenAssets.h"

namespace BrickVolley {

void BuildGameScreens(Platform::Scene& scene, PlayScene& play, GameAssets& assets, ScreenAssets& screens,
                      const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode);

}  // namespace BrickVolley
