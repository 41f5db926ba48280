// The rewarded-video button: asks the ads manager for a video and turns its callbacks into the
// button's editor-bound events.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/IAdsManager.h"

namespace Packs::AdsManager {

class ButtonReward : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Open, success (if earned), then 0.2 s after the close cancel (if not earned) and close; or
    // failed-to-open alone. Events of a button destroyed meanwhile are dropped.
    void ShowReward();
    // Fires onRewardReady or onRewardNotReady.
    void CheckAndProcessRewardLoaded();

    IAdsManager* adsManager = nullptr;  // may be unset: never ready
    Platform::BoundEvent<> onRewardNotReady;
    Platform::BoundEvent<> onRewardReady;
    Platform::BoundEvent<> onRewardOpen;
    Platform::BoundEvent<> onRewardFailedOpen;
    Platform::BoundEvent<> onRewardClosed;
    Platform::BoundEvent<> onRewardSuccess;
    Platform::BoundEvent<> onRewardCancel;

private:
    Platform::ScopedConnection _loaded;  // OnRewardLoaded while enabled
};

// An asset for editor-bound events that hide the banner.
class AdsController : public Platform::Asset {
public:
    void HideBanner() {
        if (adsManager) adsManager->HideBanner();
    }

    IAdsManager* adsManager = nullptr;
};

}  // namespace Packs::AdsManager
