// Registers every scene builder of the game with the engine.
#pragma once

namespace Platform {
class Engine;
}

namespace BrickVolley {

inline constexpr const char* kMainSceneName = "Main";

void RegisterScenes(Platform::Engine& engine);

}  // namespace BrickVolley
