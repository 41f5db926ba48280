// The menu's level state: the level to play, how many there are, and the one jump at start-up
// into a running game of that level.
#pragma once

#include "board/IMapStore.h"
#include "data/SavedDataObjects.h"
#include "data/Singleton.h"
#include "play/GameStageData.h"
#include "progression/MapResultSavedObject.h"
#include "screens/SceneLoadManager.h"

class LevelsManager : public Singleton<LevelsManager> {
public:
    // Stays with its menu scene.
    void Awake() override { MakeSingleton(false); }
    void OnEnable() override { TryAutoPlay(); }

    int currentLevel() const { return levelIndex ? levelIndex->Value() : 0; }
    void currentLevel(int level) {
        if (levelIndex) levelIndex->SetValue(level);
    }
    int TotalLevelCount() const { return mapStore ? mapStore->MapCount() : 0; }
    // The level the menu offers to play: the stored one while a game of it is left running,
    // otherwise the next level the list marks (after a win of the furthest level, the one after
    // it); never beyond the last level. The stored level itself is left alone.
    int LevelToPlay() const;
    // Once per program run: opens the play scene when the saved running game is of the current level.
    void TryAutoPlay();
    // Whether TryAutoPlay will open the play scene, so that a menu only passed through on the way
    // back into the game can leave out what it would show (the day's bonus is paid at the next one).
    bool WillAutoPlay() const;
    void GotoGamePlayScene();
    void GotoMenuScene();

    // A program run starts armed; tests that play several runs in one process arm it again.
    static void RearmAutoPlay() { _needAutoPlayCurrentLevel = true; }
    static bool NeedAutoPlay() { return _needAutoPlayCurrentLevel; }

    Tolvaris::GameComponents::MapStore::IMapStore* mapStore = nullptr;
    Packs::DataManager::SavedDataIntObject* levelIndex = nullptr;  // the level to play
    Tolvaris::GameComponents::GameStageDataObject::GameStageDataObject* gameStageDataObject = nullptr;
    Tolvaris::GameComponents::MapResultSavedObject::MapResultSavedObject* levelResults = nullptr;  // the won levels
    Tolvaris::GameComponents::SceneLoadManager::SceneLoadManager* sceneLoadManager = nullptr;

private:
    static inline bool _needAutoPlayCurrentLevel = true;  // for the whole program run
};
