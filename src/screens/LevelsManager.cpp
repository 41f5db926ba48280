// The level to play, the start-up resume and the scene switches of the menu.
#include "screens/LevelsManager.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace {
// The saved running game is one of this level.
bool IsRunning(Tolvaris::GameComponents::GameStageDataObject::GameStageDataObject* stage, int level) {
    if (!stage) return false;
    const auto saved = stage->Value();
    // A negative saved index never counts as a running game, so a level of -1 cannot match one.
    return saved && saved->levelIndex >= 0 && saved->levelIndex == level;
}
}  // namespace

int LevelsManager::LevelToPlay() const {
    const int stored = levelIndex ? levelIndex->Value() : -1;
    const int next = levelResults ? levelResults->BiggestLevelIndexPassed() + 1 : std::max(stored, 0);
    // The stored level wins only while its game is running and it is not past next. With level 4
    // the furthest passed, next is 5: a running game of level 3 gives 3, one of level 7 gives 5.
    const int level = stored >= 0 && stored <= next && IsRunning(gameStageDataObject, stored) ? stored : next;
    // With 10 levels, passing index 9 makes next 10, which comes back to 9. With no levels the
    // upper bound is held at 0.
    return std::clamp(level, 0, std::max(0, TotalLevelCount() - 1));
}

bool LevelsManager::WillAutoPlay() const {
    return _needAutoPlayCurrentLevel && levelIndex && IsRunning(gameStageDataObject, levelIndex->Value());
}

void LevelsManager::TryAutoPlay() {
    // Asked before the flag is cleared, because the answer depends on it.
    const bool play = WillAutoPlay();
    _needAutoPlayCurrentLevel = false;
    if (play) GotoGamePlayScene();
}

void LevelsManager::GotoGamePlayScene() {
    if (sceneLoadManager) sceneLoadManager->LoadGamePlayScene(Tolvaris::GameComponents::MapGenerator::GameMode::Normal);
}

void LevelsManager::GotoMenuScene() { Platform::Scenes::LoadScene("Main"); }
