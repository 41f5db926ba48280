// Opening a gift box.
#include "progression/PopupGiftReceive.h"

#include "platform/core/Random.h"

namespace Tolvaris::GameComponents::Popups::PopupGiftReceive {

// Runs a gift from box to prize: Open stores the kind and shows the box, then GetGift reveals a
// matching prize and starts the delayed close. Activating a GiftView also invokes its callBack, so
// showing a prize is what gives it, while hiding gives nothing. The stored kind guards the
// payment, as it goes back to None once a prize was shown.
void GiftView::SetActive(bool active) {
    Owner().SetActive(active);
    if (active) callBack.Invoke();
}

void PopupGiftReceive::HideAllPrizes() {
    for (const auto& prize : giftBoxReceiver) {
        if (GiftView* view = prize.Get()) view->SetActive(false);
    }
}

void PopupGiftReceive::Init() { HideAllPrizes(); }

void PopupGiftReceive::Open(GiftType giftType) {
    HideAllPrizes();
    if (Platform::SceneObject* button = buttonGet.Get()) button->SetActive(true);
    Open();
    _giftType = giftType;
    if (auto* box = giftBoxView.Get()) box->Show(giftType);
}

void PopupGiftReceive::GetGift() {
    TriggerReceiveGift();
    // Without a matching prize the call above has already closed the popup, so no timer is
    // started.
    if (Showing() && !Closing()) StartRoutine(IeCloseLater());
}

Platform::FrameRoutine PopupGiftReceive::IeCloseLater() {
    co_await Platform::WaitSeconds(closeDelay);
    // Tested again because the popup may have been closed during the wait.
    if (Showing() && !Closing()) Close();
}

void PopupGiftReceive::TriggerReceiveGift() {
    if (_giftType != GiftType::None) {
        if (Platform::SceneObject* button = buttonGet.Get()) button->SetActive(false);
        if (auto* box = giftBoxView.Get()) box->Hide();
        std::vector<GiftView*> matching;
        for (const auto& prize : giftBoxReceiver) {
            if (GiftView* view = prize.Get(); view && view->giftType == _giftType) matching.push_back(view);
        }
        if (!matching.empty()) {
            matching[Platform::Random::Range(0, static_cast<int>(matching.size()))]->SetActive(true);
            // A second press must not pay a second prize.
            _giftType = GiftType::None;
            return;
        }
    }
    // Reached with no kind stored or no prize matching it.
    if (Showing() && !Closing()) Close();
}

}  // namespace Tolvaris::GameComponents::Popups::PopupGiftReceive
