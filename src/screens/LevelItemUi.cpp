// A level button's look and its start.
#include "screens/LevelItemUi.h"

using Tolvaris::GameComponents::GiftMapStore::GiftType;

namespace {
void SetActive(const Platform::ObjectPtr<Platform::SceneObject>& object, bool active) {
    if (Platform::SceneObject* target = object.Get()) target->SetActive(active);
}
}  // namespace

void LevelItemUi::UpdateUI(int levelIndex) {
    const Tolvaris::GameComponents::MapResultSavedObject::LevelResult* result =
        mapResultSavedObject ? mapResultSavedObject->GetLevelResult(levelIndex) : nullptr;
    const int biggestPassed = mapResultSavedObject ? mapResultSavedObject->BiggestLevelIndexPassed() : -1;
    const bool isNext = levelIndex == biggestPassed + 1;
    auto* box = giftBoxView.Get();
    bool locked = false;
    if (result || isNext) {
        if (box) box->Hide();
    } else {
        const GiftType gift = giftMapStore ? giftMapStore->GetGift(levelIndex) : GiftType::None;
        if (gift != GiftType::None) {
            if (box) box->Show(gift);
        } else {
            if (box) box->Hide();
            locked = true;
        }
    }
    SetActive(currentGroup, isNext);
    SetActive(inactiveGroup, locked);
    SetActive(passedGroup, result != nullptr);
    actionSetLevelIndexString.Invoke(std::to_string(static_cast<long long>(levelIndex) + 1));
    actionSetStar.Invoke(result ? result->star : 0);
    _currentLevelIndex = levelIndex;
    _playable = result != nullptr || isNext;
}

void LevelItemUi::TriggerPlayLevel() {
    // A gift box stands in for the locked look, but the level behind it is no shortcut: opening it
    // far ahead would leave every level in between locked for good.
    if (!_playable && !unlockAllLevelForTest) {
        actionRefused.Invoke();
        return;
    }
    if (levelIndexObject) levelIndexObject->SetValue(_currentLevelIndex);
    for (Packs::DataManager::SavedDataIntObject* counter : {playTurnModeStars, playTurnMode, enterTheState}) {
        if (counter) counter->AddInt(1);
    }
    actionPlay.Invoke();
}
