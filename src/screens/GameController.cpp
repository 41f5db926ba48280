// Level launch and the saved running game.
#include "screens/GameController.h"

#include "data/DataManager.h"
#include "platform/core/Log.h"
#include "play/GameStageLimits.h"
#include "ui/PopupManager.h"

namespace Tolvaris::GameComponents::GameController {

// Decides whether a level resumes from its saved game or starts from its map, then keeps that save
// up to date from the game's events. Each ready-to-shoot and each change of the ready position
// stores the stage, and a win or a loss clears it. Storing changes the data object, and a separate
// checkpoint request follows it. Other screens reach the clearing through the instance object,
// which does nothing while no controller is set.
void GameControllerInstance::ClearSavedGameStage() {
    if (GameController* controller = Instance()) controller->ClearSavedGameStage();
}

void GameController::OnEnable() {
    if (instanceObject) instanceObject->SetInstance(this);
    // The instance is set before this check, so a controller without a game can still be reached
    // to clear the save.
    if (!Require(gameView != nullptr, "a game view (gameView)")) return;
    _shooting = gameView->SubscribeOnShooting([this] { OnShooting(); });
    _ready = gameView->SubscribeOnReadyToShoot([this] { OnReadyToShoot(); });
    // Earned or bought after the ready-to-shoot save: written again at once (the turn checkpoint
    // may not be due), or a restart would lose what was paid for.
    _readyChanged = gameView->SubscribeOnReadyPositionChanged([this] {
        SaveGameStage();
        Packs::DataManager::DataManager::RequestCheckpoint();
    });
    _win = gameView->SubscribeOnWin([this] { OnGameEnd(); });
    _loose = gameView->SubscribeOnLoose([this] { OnGameEnd(); });
}

void GameController::OnDisable() {
    _shooting.Reset();
    _ready.Reset();
    _readyChanged.Reset();
    _win.Reset();
    _loose.Reset();
}

Popups::PopupInGame::PopupInGame* GameController::PopupInGame() const {
    Packs::Popup::PopupManager* manager = popupEvent ? popupEvent->PopupManager.Get() : nullptr;
    return manager ? manager->GetPopup<Popups::PopupInGame::PopupInGame>() : nullptr;
}

void GameController::GenerateLevel(int levelIndex) {
    if (!gameView) {
        Platform::Log::Error("GameController has no gameView; level " + std::to_string(levelIndex) + " is not launched", this);
        return;
    }
    // Owned here and freed on return; the game gets a plain pointer, null when there is no store
    // or no readable map.
    std::unique_ptr<MapStore::MapData> map;
    if (mapStore) {
        MapStore::MapReadResult read = mapStore->GetMapData(levelIndex);
        // A map that cannot be read is reported by the reader; the game then starts empty.
        map = read.TakeMap();
    }
    // This shared pointer keeps the data alive while CanResume may clear the object it came from.
    const std::shared_ptr<GameStageDataObject::GameStageData> saved =
        savedGameStageDataObject ? savedGameStageDataObject->Value() : nullptr;
    // The level is compared first because CanResume clears a save it rejects: a save of level 3 is
    // left untouched here when level 5 is launched.
    if (saved && saved->levelIndex == levelIndex && CanResume(*saved)) gameView->LoadSavedGame(*saved);
    else gameView->StartGame(map.get(), levelIndex);
    if (Popups::PopupInGame::PopupInGame* display = PopupInGame()) {
        display->Open();
        display->ShowStartAnim();
        display->ShowUiReadyToShoot();
    }
}

bool GameController::CanResume(const GameStageDataObject::GameStageData& saved) {
    GameStageDataObject::GameStageLimits limits;
    limits.columns = fieldColumns;
    const MapGenerator::MapGenerator* board = gameView ? gameView->mapGenerator : nullptr;
    if (board && board->blockTypeToPrefabDefine) {
        // A type counts as known when the board has a block view for it. The lambda holds its own
        // copy of the pointer, not a reference to the local board.
        limits.isKnownType = [kinds = board->blockTypeToPrefabDefine](int32_t type) { return kinds->GetBlockView(type) != nullptr; };
    }
    const std::optional<std::string> problem = GameStageDataObject::CheckGameStageData(saved, limits);
    if (!problem) return true;
    Platform::Log::Error("The saved game of level " + std::to_string(saved.levelIndex + 1) + " cannot be resumed: " + *problem +
                             "; it is set aside and the level starts again, with the rest of the progress kept",
                         this);
    // Cleared and checkpointed at once, so the same broken save is not met again at the next
    // launch.
    ClearSavedGameStage();
    Packs::DataManager::DataManager::RequestCheckpoint();
    return false;
}

void GameController::SaveGameStage() {
    if (!enableSaveStage || !savedGameStageDataObject || !gameView) return;
    // The new stage is stored before the checkpoint is requested, so that the request covers it.
    savedGameStageDataObject->SetValue(gameView->GetGameStageData());
    Packs::DataManager::DataManager::RequestTurnCheckpoint();
}

void GameController::ClearSavedGameStage() {
    if (savedGameStageDataObject) savedGameStageDataObject->ClearData();
}

// The display's looks are switched while it shows; opening it sets the ready look anyway.
void GameController::OnShooting() {
    Popups::PopupInGame::PopupInGame* display = PopupInGame();
    if (display && display->Showing()) display->ShowUiShooting();
}

void GameController::OnReadyToShoot() {
    Popups::PopupInGame::PopupInGame* display = PopupInGame();
    if (display && display->Showing()) display->ShowUiReadyToShoot();
    // Saved even when the display is missing or not showing.
    SaveGameStage();
}

void GameController::OnGameEnd() {
    // Cleared ahead of the checkpoint, or a finished game could be offered for resuming.
    ClearSavedGameStage();
    Packs::DataManager::DataManager::RequestCheckpoint();
}

}  // namespace Tolvaris::GameComponents::GameController
