// An ads manager for tests of its users: a ready switch, and the callbacks of the last show.
#pragma once

#include "services/IAdsManager.h"

namespace TestSupport {

// Stands in for the ads manager in tests of code that shows ads or follows the banner. A test sets
// the public fields to choose what the queries answer, and raises the events itself. Showing a
// reward while ready only stores the five callbacks, so the test plays the video's course by
// calling them afterwards; when not ready, the failure callback runs at once.
class FakeAdsManager : public Packs::AdsManager::IAdsManager {
public:
    Platform::Event<>& OnRewardLoaded() override { return rewardLoaded; }
    Platform::Event<>& OnAdsClicked() override { return clicked; }
    bool BannerShowing() const override { return bannerShowing; }
    void Init() override {}
    void ShowInterstitial(Callback, Callback failed, Callback) override {
        // No interstitial is ever ready here, so a show fails at once and the other two callbacks
        // are dropped.
        if (failed) failed();
    }
    void ShowBanner() override {}
    void HideBanner() override { ++hideBannerCalls; }
    bool RewardVideoReady() const override { return ready; }
    bool InterstitialReady() const override { return false; }
    void ShowReward(Callback o, Callback f, Callback c, Callback x, Callback s) override {
        // Counted before the check, so refused shows are included.
        ++showRewardCalls;
        if (!ready) {
            if (f) f();
            return;
        }
        // Each show overwrites the callbacks of the one before, while a refused show leaves them
        // alone. The ready flag stays true until the test clears it.
        open = o, failed = f, close = c, cancel = x, success = s;
    }
    float GetBannerHeightInPixels() const override { return bannerHeight; }
    Platform::Event<>& OnRewardOpen() override { return rewardOpen; }
    void ShowRewardedInterstitialAd(std::function<void(const Platform::Ads::AdReward&)>) override {}
    Platform::Event<bool>& OnBannerShowingChanged() override { return bannerChanged; }

    // Makes a video ready, as a finished load does.
    void FinishLoading() {
        // Must be set before the event, so that a listener asking RewardVideoReady in its handler
        // gets true.
        ready = true;
        rewardLoaded.Invoke();
    }

    bool ready = false;
    bool bannerShowing = false;
    float bannerHeight = 0;
    int showRewardCalls = 0;
    int hideBannerCalls = 0;
    Callback open, failed, close, cancel, success;
    Platform::Event<> rewardLoaded, clicked, rewardOpen;
    Platform::Event<bool> bannerChanged;
};

}  // namespace TestSupport
