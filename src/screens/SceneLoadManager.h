// Switches between the menu and the three play scenes, for buttons and popups.
#pragma once

#include <string>

#include "platform/core/Asset.h"

namespace Tolvaris::GameComponents::SceneLoadManager {

class SceneLoadManager : public Platform::Asset {
public:
    void LoadMenuScene() { LoadScene(menuScene); }
    void LoadNormalGamePlayScene() { LoadScene(normalGamePlayScene); }
    void LoadClassicGamePlayScene() { LoadScene(classicGamePlayScene); }
    void LoadBall100GamePlayScene() { LoadScene(ball100GamePlayScene); }
    // At the end of the frame the engine replaces the current scene.
    void LoadScene(const std::string& sceneName);
    void ReloadScene();

    std::string normalGamePlayScene = "NormalGamePlay";
    std::string ball100GamePlayScene = "Ball100GamePlay";
    std::string classicGamePlayScene = "ClassicGamePlay";
    std::string menuScene = "Main";
};

}  // namespace Tolvaris::GameComponents::SceneLoadManager
