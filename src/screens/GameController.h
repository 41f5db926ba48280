// Launches a play scene's level, resumes its saved running game, keeps the in-game display in
// step with the game and saves the game at every ready-to-shoot and when its next shot is tripled.
#pragma once

#include "board/IMapStore.h"
#include "data/InstanceObjectHelper.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "play/GameStageData.h"
#include "play/GameView.h"
#include "screens/PopupInGame.h"
#include "ui/PopupEvent.h"

namespace Tolvaris::GameComponents::GameController {

class GameController;

// Through it, screens of other scenes clear the saved game.
class GameControllerInstance : public InstanceHolder<GameController> {
public:
    void ClearSavedGameStage();
};

class GameController : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Resumes the saved game of that level, else starts the level from its map; opens the display.
    // A saved game with a value outside the game's limits is set aside (logged) and the level
    // starts from its map; the rest of the progress stays.
    void GenerateLevel(int levelIndex);
    void SaveGameStage();
    void ClearSavedGameStage();
    // The popup manager's in-game display; null without one.
    Popups::PopupInGame::PopupInGame* PopupInGame() const;

    MapStore::IMapStore* mapStore = nullptr;  // null: the mode plays without maps
    GameView::GameView* gameView = nullptr;
    Packs::Popup::PopupEvent* popupEvent = nullptr;
    GameStageDataObject::GameStageDataObject* savedGameStageDataObject = nullptr;
    GameControllerInstance* instanceObject = nullptr;
    bool enableSaveStage = true;
    int fieldColumns = 9;  // the board's width in cells, which a saved game's blocks keep to

private:
    void OnShooting();
    void OnReadyToShoot();
    void OnGameEnd();
    // True when the saved game fits the limits; otherwise says why and clears it.
    bool CanResume(const GameStageDataObject::GameStageData& saved);

    // On the game while enabled; each is safe to end after the game, which the scene may tear down first.
    Platform::ScopedConnection _shooting;
    Platform::ScopedConnection _ready;
    Platform::ScopedConnection _readyChanged;
    Platform::ScopedConnection _win;
    Platform::ScopedConnection _loose;
};

}  // namespace Tolvaris::GameComponents::GameController
