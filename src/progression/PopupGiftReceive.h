// The gift popup of a won gift level: the box, a take button, then one prize of the box's kind.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "progression/GiftBoxView.h"
#include "ui/Popup.h"

namespace Tolvaris::GameComponents::Popups::PopupGiftReceive {

using GiftMapStore::GiftType;

// One prize: showing it gives what callBack is wired to.
class GiftView : public Platform::Component {
public:
    void SetActive(bool active);

    GiftType giftType = GiftType::Normal;  // editor
    Platform::BoundEvent<> callBack;       // editor: what the prize gives
};

class PopupGiftReceive : public Packs::Popup::Popup {
public:
    using Popup::Open;
    void Init() override;
    // Hides every prize, shows the take button, opens, then shows the box of that kind.
    void Open(GiftType giftType);
    // The take button: reveals the prize, then closes after closeDelay seconds.
    void GetGift();
    // Reveals one prize of the stored kind, picked at random; without one, closes at once.
    void TriggerReceiveGift();
    GiftType OpenGiftType() const { return _giftType; }

    Platform::ObjectPtr<Platform::SceneObject> buttonGet;  // the take button
    Platform::ObjectPtr<GiftBoxInSelectLevelButton::GiftBoxView> giftBoxView;
    std::vector<Platform::ObjectPtr<GiftView>> giftBoxReceiver;  // the prizes
    float closeDelay = 1;                                        // seconds after taking

private:
    void HideAllPrizes();
    Platform::FrameRoutine IeCloseLater();

    GiftType _giftType = GiftType::None;  // of the open gift
};

}  // namespace Tolvaris::GameComponents::Popups::PopupGiftReceive
