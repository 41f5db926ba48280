// Opens a play scene on the saved level: the scene's game starts (or resumes) by itself.
#pragma once

#include "data/InstanceObjectHelper.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "screens/GameController.h"

namespace Tolvaris::GameComponents::AutoPlayLastLevel {

class LevelLoaderHelper;

// Through it, buttons of the end-of-game popups move between levels.
class LevelLoaderInstance : public InstanceHolder<LevelLoaderHelper> {
public:
    void NextLevel();
    void PrevLevel();
    void ReloadLevel();
};

class LevelLoaderHelper : public Platform::Component {
public:
    void OnEnable() override;

    void GenerateCurrentLevel();
    void NextLevel();
    void PrevLevel();
    // The level again from its map, even when its game was saved.
    void ReloadLevel();

    Packs::DataManager::SavedDataIntObject* levelIndex = nullptr;  // the level to play
    GameController::GameController* gameController = nullptr;
    LevelLoaderInstance* instanceObject = nullptr;
};

}  // namespace Tolvaris::GameComponents::AutoPlayLastLevel
