// A stand-in for the mobile ads service on the desktop: loads succeed by a fill rate after a
// delay, events come from a thread of its own, ads play as an in-game full-screen countdown.
#pragma once

#include <memory>
#include <string>

#include "platform/device/AdScreen.h"
#include "platform/device/IMobileAds.h"

namespace Platform::Ads {

class AdsWorker;

struct StandInAdsSettings {
    float fillRate = 1;              // share of loads that get an ad, 0..1
    float loadSeconds = 1.5f;        // real seconds a load takes
    float rewardedSeconds = 5;       // a rewarded video's length
    float interstitialSeconds = 3;   // until an interstitial can be closed
    float bannerHeightShare = 0.078f;  // a banner's height as a share of the screen's height
    std::string bannerText = "Advertisement";
    std::string initStatus = ": stand-in ads ready";
    AdScreenTexts texts;
};

class StandInAds : public IMobileAds {
public:
    explicit StandInAds(StandInAdsSettings settings = {});
    ~StandInAds() override;

    void Initialize(std::function<void(const std::string& status)> done) override;
    AdSize AdaptiveBannerSize() const override;
    std::unique_ptr<IBannerAd> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<IRewardedAd> CreateRewarded(const std::string& adUnitId) override;
    void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  RewardedInterstitialResult result) override;

    // Main thread; changes apply to loads and shows from now on.
    StandInAdsSettings& Settings() { return *_settings; }
    void SetFillRate(float rate);
    // The service's thread, for tests that check where events come from.
    const AdsWorker& Worker() const { return *_worker; }

private:
    std::shared_ptr<StandInAdsSettings> _settings;  // shared with the ads made here
    std::shared_ptr<AdsWorker> _worker;             // shared with the ads, which may outlive this
};

}  // namespace Platform::Ads
