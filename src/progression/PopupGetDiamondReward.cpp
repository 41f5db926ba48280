// Offering and paying a diamond reward.
#include "progression/PopupGetDiamondReward.h"

#include "ui/TextFormat.h"

namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward {

void PopupGetDiamondReward::Open() {
    Popup::Open();
    const int amount = diamondInPopupGetDiamond ? diamondInPopupGetDiamond->Value() : 0;
    actionSetString.Invoke(Packs::FormatGrouped(amount));
}

void PopupGetDiamondReward::TriggerGetDiamond() {
    if (!Showing() || Closing()) return;  // one payment per offer, however fast the button is pressed
    const int amount = diamondInPopupGetDiamond ? diamondInPopupGetDiamond->Value() : 0;
    if (currentDiamond && amount != 0) currentDiamond->AddInt(amount);
    // Nothing is on offer any more: an offer still standing is one the player has not taken yet.
    if (diamondInPopupGetDiamond) diamondInPopupGetDiamond->SetValue(0);
    Close();
    onTaken.Invoke(amount);
}

void DiamondRewardResume::Start() {
    PopupGetDiamondReward* offer = popup.Get();
    if (offer && offer->HasOffer() && !offer->Showing()) offer->Open();
}

}  // namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward

namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward::DiamondRewardReceiveHelper {

void DiamondRewardReceiveHelper::TriggerReceiveDiamond(int diamond) {
    if (diamondInPopup) diamondInPopup->SetValue(diamond);
    actionShowPopup.Invoke();
}

}  // namespace Tolvaris::GameComponents::Popups::PopupGetDiamondReward::DiamondRewardReceiveHelper
