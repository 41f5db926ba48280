// What the scenes wire for missions and analytics: the analytics start-up of the run, and the
// events of a game that count towards the missions, the wins and the reward bar.
#pragma once

#include "play/GameModeRecord.h"

namespace Platform {
class Scene;
}

namespace BrickVolley {

class GameAssets;
struct PlayScene;

// Once per run, in the first scene: the dependency check, then the controller's Setup.
void AddAnalytics(Platform::Scene& scene, GameAssets& assets);
// Starting a game of the mode, winning a level and its stars.
void AddMissionCounting(PlayScene& play, GameAssets& assets, const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode);
// Every won game counts (the rating prompt reads it), and a passed level's score fills the menu's
// reward bar: with the game, not its screens, so that a game played headless counts them too.
void AddWinCounting(PlayScene& play, GameAssets& assets, const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode);

}  // namespace BrickVolley
