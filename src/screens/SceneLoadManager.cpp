// Scene switches through the engine.
#include "screens/SceneLoadManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::SceneLoadManager {

void SceneLoadManager::LoadGamePlayScene(MapGenerator::GameMode mode) {
    // Looked up with find because operator[] would add an empty scene name for an unknown mode,
    // and the check below would never refuse it.
    const auto scene = gamePlayScenes.find(mode);
    if (scene == gamePlayScenes.end()) {
        Platform::Log::Error("SceneLoadManager: mode " + std::to_string(static_cast<int>(mode)) + " has no play scene");
        return;
    }
    LoadScene(scene->second);
}

void SceneLoadManager::LoadScene(const std::string& sceneName) { Platform::Scenes::LoadScene(sceneName); }

// Loading the active scene by its own name starts it afresh, whichever scene it is.
void SceneLoadManager::ReloadScene() { Platform::Scenes::LoadScene(Platform::Scenes::ActiveSceneName()); }

}  // namespace Tolvaris::GameComponents::SceneLoadManager
