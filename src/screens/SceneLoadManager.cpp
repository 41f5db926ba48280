// Scene switches through the engine.
#include "screens/SceneLoadManager.h"

#include "platform/core/Engine.h"

namespace Tolvaris::GameComponents::SceneLoadManager {

// Loads scenes by name through the engine; ReloadScene passes the active scene's own name, so that
// scene starts afresh.
void SceneLoadManager::LoadScene(const std::string& sceneName) { Platform::Scenes::LoadScene(sceneName); }

void SceneLoadManager::ReloadScene() { Platform::Scenes::LoadScene(Platform::Scenes::ActiveSceneName()); }

}  // namespace Tolvaris::GameComponents::SceneLoadManager
