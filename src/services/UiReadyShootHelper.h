// Chooses what the ready-to-shoot bar offers: the add-ball offer for a rewarded video, or the
// usual buttons.
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "services/IAdsManager.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame::UiReadyToShoot {

class UiReadyShootHelper : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The offer shows while it was not used, nothing is scored yet in this game, a video is ready
    // and the player has fewer than maxDiamondShowAddBallUi diamonds.
    void UpdateView();
    // Wired to the add-ball button: the offer stays hidden for the life of this component.
    void TriggerTurnOffBecauseClicked();
    bool IsOfferShown() const { return _offerShown; }

    Packs::DataManager::SavedDataIntObject* score = nullptr;
    Packs::AdsManager::IAdsManager* adsManager = nullptr;
    Packs::DataManager::SavedDataIntObject* currentDiamond = nullptr;  // the player's diamonds
    Platform::ObjectPtr<Platform::SceneObject> groupTwoButton;
    Platform::ObjectPtr<Platform::SceneObject> groupAddBall;
    int maxDiamondShowAddBallUi = 0;

private:
    bool _clickedAds = false;  // the offer was used
    bool _offerShown = false;  // what UpdateView chose last
    Platform::ScopedConnection _scoreChanged;  // the offer follows the score
    Platform::ScopedConnection _videoLoaded;  // a video that loads later brings the offer
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame::UiReadyToShoot
