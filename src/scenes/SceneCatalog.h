// Registers every scene builder of the game with the engine.
#pragma once

#include "scenes/PlayScene.h"

namespace Platform {
class Engine;
}

namespace BrickVolley {

class GameAssets;
class ScreenAssets;

inline constexpr const char* kMainSceneName = "Main";

// A play scene with the data manager that loads and saves the game's data.
PlayScene BuildGameScene(Platform::Scene& scene, GameAssets& assets,
                         const Tolvaris::GameComponents::MapGenerator::GameModeRecord& mode);

// The builders keep a reference to the assets, which must outlive the engine.
void RegisterScenes(Platform::Engine& engine, GameAssets& assets, ScreenAssets& screens);

}  // namespace BrickVolley
