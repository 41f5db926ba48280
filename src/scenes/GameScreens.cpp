// The play scenes' screens and their wiring to the game.
#include "scenes/GameScreens.h"

#include "platform/core/SceneObject.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;
using MapGenerator::GameMode;
using Platform::SceneObject;

void BuildGameScreens(Platform::Scene& scene, PlayScene& play, GameAssets& assets, ScreenAssets& screens, GameMode mode) {
    const GameValues& values = assets.Game();
    auto& controllerObject = SceneObject::CreateIn(scene, "GameController");
    auto& controller = controllerObject.AddComponent<GameController::GameController>();
    controller.mapStore = mode == GameMode::Classic ? nullptr : &assets.Maps();
    controller.gameView = play.gameView;
    controller.popupEvent = &screens.Ui().Popups();
    controller.savedGameStageDataObject = values.savedGameStage;
    controller.instanceObject = &screens.Controller();
    controller.enableSaveStage = true;

    // Last: opening the scene launches the level at once.
    auto& loader = controllerObject.AddComponent<AutoPlayLastLevel::LevelLoaderHelper>();
    loader.levelIndex = values.levelIndex;
    loader.gameController = &controller;
    loader.instanceObject = &screens.Loader();
}

}  // namespace BrickVolley
