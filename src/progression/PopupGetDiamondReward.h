// The common last step of every diamond reward: the amount shown, added when the player takes it.
#pragma once

#include <string>

#include "data/SavedDataObjects.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "progression/RewardData.h"
#include "ui/Popup.h"

namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward {

class PopupGetDiamondReward : public Packs::Popup::Popup {
public:
    using Popup::Open;
    // Opens, then shows the amount on offer.
    void Open() override;
    // Adds the amount on offer to the diamonds (one write), clears the offer and closes; refused
    // while not shown.
    void TriggerGetDiamond();
    // An amount waits to be taken.
    bool HasOffer() const { return diamondInPopupGetDiamond && diamondInPopupGetDiamond->Value() > 0; }

    Platform::BoundEvent<const std::string&> actionSetString;                    // shows the amount
    Packs::DataManager::SavedDataIntObject* diamondInPopupGetDiamond = nullptr;  // the amount on offer
    Packs::DataManager::SavedDataIntObject* currentDiamond = nullptr;            // the player's diamonds
    Platform::BoundEvent<int> onTaken;                                           // the amount just added
};

// Shows the popup again at its scene's first frame when the game was closed on an offer that the
// player had not taken yet.
class DiamondRewardResume : public Platform::Component {
public:
    void Start() override;

    Platform::ObjectPtr<PopupGetDiamondReward> popup;
};

}  // namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward

namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward::DiamondRewardReceiveHelper {

class DiamondRewardReceiveHelper : public Platform::Asset {
public:
    // Puts the amount on offer, then asks for the popup.
    void TriggerReceiveDiamond(int diamond);
    void TriggerReceiveDiamond(const RewardProgressView::RewardData& reward) { TriggerReceiveDiamond(reward.diamond); }

    Platform::BoundEvent<> actionShowPopup;                          // opens the diamond reward popup
    Packs::DataManager::SavedDataIntObject* diamondInPopup = nullptr;  // the amount on offer
};

}  // namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward::DiamondRewardReceiveHelper
