// The mobile ads service as the game sees it: ad objects of four kinds and their events.
//
// Events may be raised on any thread: a handler must not touch game state before it has handed
// its work to the main thread (AdsDispatcher::Post). Ad objects are made, loaded, shown and
// destroyed on the main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/device/AdsTypes.h"

namespace Platform::Ads {

struct BannerHandlers {
    std::function<void()> onOpening;  // the player tapped the banner
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onLoaded;
    std::function<void()> onClosed;
};

class IBannerAd {
public:
    virtual ~IBannerAd() = default;
    virtual void SetHandlers(BannerHandlers handlers) = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float HeightInPixels() const = 0;
};

struct InterstitialHandlers {
    std::function<void()> onClosed;
    std::function<void()> onOpening;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onLoaded;
};

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void SetHandlers(InterstitialHandlers handlers) = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

struct RewardedHandlers {
    std::function<void()> onClosed;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void()> onOpening;
    std::function<void(const AdReward& reward)> onUserEarnedReward;
    std::function<void()> onLoaded;
    std::function<void()> onPaid;
};

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual void SetHandlers(RewardedHandlers handlers) = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

struct RewardedInterstitialHandlers {
    std::function<void()> onPaid;
    std::function<void()> onImpressionRecorded;
    std::function<void()> onDismissed;
    std::function<void()> onPresented;
    std::function<void()> onFailedToPresent;
};

class IRewardedInterstitialAd {
public:
    virtual ~IRewardedInterstitialAd() = default;
    virtual void SetHandlers(RewardedInterstitialHandlers handlers) = 0;
    // earned runs on the service's thread, like every other event.
    virtual void Show(std::function<void(const AdReward& reward)> earned) = 0;
};

class IMobileAds {
public:
    virtual ~IMobileAds() = default;
    // done receives a status text; it may run on another thread.
    virtual void Initialize(std::function<void(const std::string& status)> done) = 0;
    virtual AdSize AdaptiveBannerSize() const = 0;
    virtual std::unique_ptr<IBannerAd> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<IRewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
    // result gets the ad, or null and the load error's text; it may run on another thread.
    using RewardedInterstitialResult = std::function<void(std::shared_ptr<IRewardedInterstitialAd> ad, const std::string& error)>;
    virtual void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                          RewardedInterstitialResult result) = 0;
};

}  // namespace Platform::Ads
