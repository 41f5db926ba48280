// The rewarded-video button's ready state and its show request.
#include "services/ButtonReward.h"

#include "platform/core/Object.h"

namespace Packs::AdsManager {

void ButtonReward::OnEnable() {
    CheckAndProcessRewardLoaded();
    if (adsManager) _loaded = Platform::Connect(adsManager->OnRewardLoaded(), [this] { CheckAndProcessRewardLoaded(); });
}

void ButtonReward::OnDisable() { _loaded.Reset(); }

void ButtonReward::CheckAndProcessRewardLoaded() {
    if (adsManager && adsManager->RewardVideoReady()) onRewardReady.Invoke();
    else onRewardNotReady.Invoke();
}

void ButtonReward::ShowReward() {
    if (!adsManager) return;
    // The video may outlast the button (a scene change under it): its events then go nowhere.
    const Platform::ObjectPtr<ButtonReward> self(this);
    auto fire = [self](Platform::BoundEvent<> ButtonReward::*event) {
        return [self, event] {
            if (ButtonReward* button = self.Get()) (button->*event).Invoke();
        };
    };
    adsManager->ShowReward(fire(&ButtonReward::onRewardOpen), fire(&ButtonReward::onRewardFailedOpen),
                           fire(&ButtonReward::onRewardClosed), fire(&ButtonReward::onRewardCancel),
                           fire(&ButtonReward::onRewardSuccess));
}

}  // namespace Packs::AdsManager
