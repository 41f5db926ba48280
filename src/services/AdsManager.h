// The game's one gateway to the ads service: loads one ad of each kind, reloads after showing,
// retries failed loads with a growing delay, spaces loads a second apart, and hands every ad
// event to the main thread before anything of the game changes.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/device/AdsDispatcher.h"
#include "platform/device/IMobileAds.h"
#include "services/IAdsManager.h"

namespace Packs::AdsManager {

class AdsManager : public Platform::Asset, public IAdsManager {
public:
    // The ad network's published test units.
    static constexpr const char* BANNER_ID_TEST = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* INTERSTITIAL_ID_TEST = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* REWARD_ID_TEST = "ca-app-pub-3940256099942544/5224354917";

    AdsManager();
    // Stops its routines, so none runs on after the asset.
    ~AdsManager() override;

    // IAdsManager.
    Platform::Event<>& OnRewardLoaded() override { return _onRewardLoaded; }
    Platform::Event<>& OnAdsClicked() override { return _onAdsClicked; }
    bool BannerShowing() const override { return _bannerLoaded && _bannerNeedShowing; }
    // Main thread, with an engine running: the host of the routines lives in its kept objects.
    void Init() override;
    void ShowInterstitial(Callback callBackOpen, Callback callBackFailedToOpen, Callback callBackClose) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool RewardVideoReady() const override;
    bool InterstitialReady() const override;
    void ShowReward(Callback callBackRewardOpen, Callback callBackRewardFailedToOpen, Callback callBackRewardClose,
                    Callback callBackRewardCancel, Callback callBackRewardSuccess) override;
    float GetBannerHeightInPixels() const override;
    Platform::Event<>& OnRewardOpen() override { return _onRewardOpen; }
    void ShowRewardedInterstitialAd(std::function<void(const Platform::Ads::AdReward&)> rewardCallBack) override;
    Platform::Event<bool>& OnBannerShowingChanged() override { return _onBannerShowingChanged; }

    // The two banner flags; the setters raise OnBannerShowingChanged with both combined.
    bool BannerNeedShowing() const { return _bannerNeedShowing; }
    bool BannerLoaded() const { return _bannerLoaded; }
    void SetBannerNeedShowing(bool value);
    void SetBannerLoaded(bool value);

    // The ad units in use now (test mode swaps some of them).
    std::string BannerId() const;
    std::string InterstitialId() const;
    std::string RewardId() const;
    std::string RewardInterstitialId() const;
    // The retry delay a kind would wait now, in seconds; 0 before its first failure.
    float DelayTimeOf(const std::string& key) const;
    bool HasRewardedInterstitial() const { return _rewardedInterstitialAd != nullptr; }

    // Editor data.
    bool enableAds = true;
    bool useTestAdUnitIds = false;
    Platform::Ads::AdPosition bannerPosition = Platform::Ads::AdPosition::Bottom;
    std::string androidBannerId, androidInterstitialId, androidRewardId, androidRewardInterstitialId;
    std::string iosBannerId, iosInterstitialId, iosRewardId, iosRewardInterstitialId;  // not read on this platform
    // The service; set by the start-up wiring, outlives every ad made from it.
    Platform::Ads::IMobileAds* mobileAds = nullptr;

private:
    static Platform::Ads::AdRequest CreateRequest() { return {}; }
    // Any thread: runs work on the main thread in the next frame, unless the asset is gone by then.
    // Handlers raised off the main thread hold alive, never the asset itself.
    static void Dispatch(const std::weak_ptr<char>& alive, std::function<void()> work);
    std::weak_ptr<char> Alive() const { return _alive; }

    void AddToDelayQueue(std::function<void()> action);
    Platform::FrameRoutine IeUpdateQueueDelayAction();
    float GetDelayTime(const std::string& key);
    void IncreaseDelayTime(const std::string& key);
    void ReloadAdsOnFailed(const std::string& key, std::function<void()> requestAction);
    void InvokeDelay(float seconds, std::function<void()> action);
    Platform::FrameRoutine IeInvokeDelay(float seconds, std::function<void()> action);
    Platform::Ads::AdsHost* Host();

    void RequestBanner();
    void RequestInterstitial();
    void RequestReward();
    void RequestRewardedInterstitial();
    void OnLoadedRewardedInterstitial(std::shared_ptr<Platform::Ads::IRewardedInterstitialAd> ad, const std::string& error);

    Platform::Event<> _onRewardLoaded;                       // a rewarded video finished loading
    Platform::Event<> _onRewardOpen;                         // a rewarded video opened
    Platform::Event<> _onAdsClicked;                         // banner tapped, or a video paid
    Platform::Event<bool> _onBannerShowingChanged;           // with the new BannerShowing

    std::optional<std::deque<std::function<void()>>> _queueDelayAction;  // pending loads; made on first use
    std::map<std::string, float> _dictionaryDelayTime;       // retry delay per kind, seconds
    Platform::RoutineHandle _queueRoutine;                   // the queue's routine on the host
    std::vector<Platform::RoutineHandle> _delayRoutines;     // pending InvokeDelay waits
    Platform::ObjectPtr<Platform::Ads::AdsHost> _host;       // where the routines run

    std::unique_ptr<Platform::Ads::IBannerAd> _bannerView;  // the current banner, or none
    bool _bannerNeedShowing = false;                         // the game wants the banner visible
    bool _bannerLoaded = false;                              // the current banner has an ad

    std::unique_ptr<Platform::Ads::IInterstitialAd> _interstitialAd;
    Callback _callBackOpenInterstitial, _callBackCloseInterstitial;  // from the last ShowInterstitial

    std::unique_ptr<Platform::Ads::IRewardedAd> _rewardedAd;
    bool _gotReward = false;  // the video showing now has paid
    Callback _callBackRewardOpen, _callBackRewardFailedToOpen, _callBackRewardClose, _callBackRewardCancel,
        _callBackRewardSuccess;  // from the last ShowReward

    std::shared_ptr<Platform::Ads::IRewardedInterstitialAd> _rewardedInterstitialAd;  // the loaded one, or none

    std::shared_ptr<char> _alive = std::make_shared<char>();  // handed-over work checks it is still here
};

}  // namespace Packs::AdsManager
