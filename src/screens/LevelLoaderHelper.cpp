// Level moves.
#include "screens/LevelLoaderHelper.h"

#include <algorithm>

namespace Tolvaris::GameComponents::AutoPlayLastLevel {

// Turns level moves into launches: a move changes levelIndex or clears the save, then
// GenerateCurrentLevel passes the index to the game controller. Enabling the helper launches a
// level at once.
void LevelLoaderInstance::NextLevel() {
    if (LevelLoaderHelper* loader = Instance()) loader->NextLevel();
}
void LevelLoaderInstance::PrevLevel() {
    if (LevelLoaderHelper* loader = Instance()) loader->PrevLevel();
}
void LevelLoaderInstance::ReloadLevel() {
    if (LevelLoaderHelper* loader = Instance()) loader->ReloadLevel();
}

void LevelLoaderHelper::OnEnable() {
    if (instanceObject) instanceObject->SetInstance(this);
    GenerateCurrentLevel();
}

void LevelLoaderHelper::GenerateCurrentLevel() {
    if (gameController) gameController->GenerateLevel(levelIndex ? levelIndex->Value() : 0);
}

void LevelLoaderHelper::NextLevel() {
    if (levelIndex) levelIndex->AddInt(1);
    GenerateCurrentLevel();
}

void LevelLoaderHelper::PrevLevel() {
    // Stops at 0, so going back from level 0 launches level 0 again.
    if (levelIndex) levelIndex->SetValue(std::max(levelIndex->Value() - 1, 0));
    GenerateCurrentLevel();
}

void LevelLoaderHelper::ReloadLevel() {
    // Cleared before the launch, because GenerateLevel would otherwise resume this same level's
    // saved game.
    if (gameController) gameController->ClearSavedGameStage();
    GenerateCurrentLevel();
}

}  // namespace Tolvaris::GameComponents::AutoPlayLastLevel
