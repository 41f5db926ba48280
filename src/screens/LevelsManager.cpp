// The start-up resume and the scene switches of the menu.
#include "screens/LevelsManager.h"

#include "platform/core/Engine.h"

// Enters the play scene from the menu, by itself when a saved game matches the current level.
void LevelsManager::TryAutoPlay() {
    if (!_needAutoPlayCurrentLevel) return;
    // Disarmed before the checks, so a first try without a matching save also uses up the jump.
    _needAutoPlayCurrentLevel = false;
    if (!gameStageDataObject || !levelIndex) return;
    const auto saved = gameStageDataObject->Value();
    if (saved && saved->levelIndex >= 0 && saved->levelIndex == levelIndex->Value()) GotoGamePlayScene();
}

void LevelsManager::GotoGamePlayScene() {
    if (sceneLoadManager) sceneLoadManager->LoadNormalGamePlayScene();
}

void LevelsManager::GotoMenuScene() { Platform::Scenes::LoadScene("Main"); }
