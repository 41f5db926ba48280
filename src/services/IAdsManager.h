// The ads gateway as the rest of the game sees it: ready queries, show requests, ad events.
#pragma once

#include <functional>

#include "platform/core/Event.h"
#include "platform/device/AdsTypes.h"

namespace Packs::AdsManager {

// Every callback is optional and runs on the main thread.
class IAdsManager {
public:
    using Callback = std::function<void()>;
    virtual ~IAdsManager() = default;

    virtual Platform::Event<>& OnRewardLoaded() = 0;
    virtual Platform::Event<>& OnAdsClicked() = 0;
    // The banner is loaded and wanted.
    virtual bool BannerShowing() const = 0;
    virtual void Init() = 0;
    virtual void ShowInterstitial(Callback callBackOpen, Callback callBackFailedToOpen, Callback callBackClose) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool RewardVideoReady() const = 0;
    virtual bool InterstitialReady() const = 0;
    // Open when the video starts; success when the reward is earned (before closing); then, 0.2 s
    // after the close, cancel (only without a reward) and close. Without a video: failed-to-open alone.
    virtual void ShowReward(Callback callBackRewardOpen, Callback callBackRewardFailedToOpen, Callback callBackRewardClose,
                            Callback callBackRewardCancel, Callback callBackRewardSuccess) = 0;
    // Screen pixels; 0 without a banner.
    virtual float GetBannerHeightInPixels() const = 0;
    virtual Platform::Event<>& OnRewardOpen() = 0;
    virtual void ShowRewardedInterstitialAd(std::function<void(const Platform::Ads::AdReward&)> rewardCallBack) = 0;
    // The argument is always the new BannerShowing.
    virtual Platform::Event<bool>& OnBannerShowingChanged() = 0;
};

}  // namespace Packs::AdsManager
