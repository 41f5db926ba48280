// The add-ball offer's rule.
#include "services/UiReadyShootHelper.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame::UiReadyToShoot {

// Decides which of two button groups is active, the add-ball offer or the usual buttons, and
// decides again when the score changes, when a rewarded video loads and after the offer is
// clicked. UpdateView reads the current values afresh on each call.
void UiReadyShootHelper::OnEnable() {
    // The score is optional: without it the offer reads as nothing scored yet.
    if (score) _scoreChanged = score->SubscribeOnDataChanged([this](int) { UpdateView(); });
    if (adsManager) _videoLoaded = Platform::Connect(adsManager->OnRewardLoaded(), [this] { UpdateView(); });
    UpdateView();
}

void UiReadyShootHelper::OnDisable() {
    _scoreChanged.Reset();
    _videoLoaded.Reset();
}

void UiReadyShootHelper::UpdateView() {
    const bool nothingScored = !score || score->Value() <= 0;
    const bool videoReady = adsManager && adsManager->RewardVideoReady();
    // Strictly below the limit: with a limit of 10, 9 diamonds still allow the offer and 10 do
    // not. Without a diamond count the condition holds.
    const bool fewDiamonds = !currentDiamond || currentDiamond->Value() < maxDiamondShowAddBallUi;
    _offerShown = !_clickedAds && nothingScored && videoReady && fewDiamonds;
    if (Platform::SceneObject* group = groupAddBall.Get()) group->SetActive(_offerShown);
    if (Platform::SceneObject* group = groupTwoButton.Get()) group->SetActive(!_offerShown);
}

void UiReadyShootHelper::TriggerTurnOffBecauseClicked() {
    _clickedAds = true;
    UpdateView();
}

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame::UiReadyToShoot
