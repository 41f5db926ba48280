// Switches between the menu and the play scenes, for buttons and popups.
#pragma once

#include <map>
#include <string>

#include "platform/core/Asset.h"
#include "play/GameMode.h"

namespace Tolvaris::GameComponents::SceneLoadManager {

class SceneLoadManager : public Platform::Asset {
public:
    void LoadMenuScene() { LoadScene(menuScene); }
    // The mode's play scene; a mode without one is refused with the reason logged.
    void LoadGamePlayScene(MapGenerator::GameMode mode);
    // At the end of the frame the engine replaces the current scene.
    void LoadScene(const std::string& sceneName);
    void ReloadScene();

    std::map<MapGenerator::GameMode, std::string> gamePlayScenes;  // each mode's play scene, from its record
    std::string menuScene = "Main";
};

}  // namespace Tolvaris::GameComponents::SceneLoadManager
