// The configuration assets of the screens around the field: the UI pieces, the registries through
// which popups reach the level loader and the game controller, and the scene switcher.
#pragma once

#include "scenes/UiAssets.h"
#include "screens/GameController.h"
#include "screens/LevelLoaderHelper.h"
#include "screens/SceneLoadManager.h"

namespace BrickVolley {

// Made once for the run, before the engine, and outlives it.
class ScreenAssets {
public:
    explicit ScreenAssets(const UiStyle& style) : _ui(style) {}

    UiAssets& Ui() { return _ui; }
    Tolvaris::GameComponents::GameController::GameControllerInstance& Controller() { return _controller; }
    Tolvaris::GameComponents::AutoPlayLastLevel::LevelLoaderInstance& Loader() { return _loader; }
    Tolvaris::GameComponents::SceneLoadManager::SceneLoadManager& SceneLoader() { return _sceneLoader; }

private:
    UiAssets _ui;
    Tolvaris::GameComponents::GameController::GameControllerInstance _controller;
    Tolvaris::GameComponents::AutoPlayLastLevel::LevelLoaderInstance _loader;
    Tolvaris::GameComponents::SceneLoadManager::SceneLoadManager _sceneLoader;
};

}  // namespace BrickVolley
