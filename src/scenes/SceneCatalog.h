// Registers every scene builder of the game with the engine.
#pragma once

namespace Platform {
class Engine;
}

namespace BrickVolley {

class GameAssets;

inline constexpr const char* kMainSceneName = "Main";

// The builders keep a reference to the assets, which must outlive the engine.
void RegisterScenes(Platform::Engine& engine, GameAssets& assets);

}  // namespace BrickVolley
