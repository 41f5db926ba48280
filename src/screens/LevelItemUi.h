// One button of the level list: passed with its stars, the next level, a gift box, or locked.
#pragma once

#include <string>

#include "data/SavedDataObjects.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "progression/GiftBoxView.h"
#include "progression/GiftMapStore.h"
#include "progression/MapResultSavedObject.h"
#include "ui/ObjPooler.h"

class LevelItemUi : public Packs::PoolerPack::ObjPooler {
public:
    // Shows the level's look, number and stars.
    void UpdateUI(int levelIndex);
    // Wired to the button: a passed level or the next one becomes the level to play and the play
    // scene opens; any other level is refused.
    void TriggerPlayLevel();
    int CurrentLevelIndex() const { return _currentLevelIndex; }

    Tolvaris::GameComponents::MapResultSavedObject::MapResultSavedObject* mapResultSavedObject = nullptr;
    Packs::DataManager::SavedDataIntObject* levelIndexObject = nullptr;    // the level to play
    Packs::DataManager::SavedDataIntObject* playTurnModeStars = nullptr;   // optional level-start counters
    Packs::DataManager::SavedDataIntObject* enterTheState = nullptr;
    Packs::DataManager::SavedDataIntObject* playTurnMode = nullptr;
    Platform::ObjectPtr<Platform::SceneObject> currentGroup;   // the next level's look
    Platform::ObjectPtr<Platform::SceneObject> inactiveGroup;  // a locked level's look
    Platform::ObjectPtr<Platform::SceneObject> passedGroup;    // a passed level's look
    Platform::ObjectPtr<Tolvaris::GameComponents::GiftBoxInSelectLevelButton::GiftBoxView> giftBoxView;
    const Tolvaris::GameComponents::GiftMapStore::IGiftMapStore* giftMapStore = nullptr;
    bool unlockAllLevelForTest = false;
    Platform::BoundEvent<int> actionSetStar;                              // the stars to show
    Platform::BoundEvent<const std::string&> actionSetLevelIndexString;  // the number to show
    Platform::BoundEvent<> actionPlay;                                   // opens the play scene
    Platform::BoundEvent<> actionRefused;                                // a level not reached yet

private:
    int _currentLevelIndex = 0;
    bool _playable = false;  // passed, or the next one
};
