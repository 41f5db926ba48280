// The ads manager: load queue, retries, and the main-thread handling of every ad event.
#include "services/AdsManager.h"

#include "platform/core/Log.h"

namespace Packs::AdsManager {

namespace {
// Loads are not started directly: requests wait in one queue that a routine on the host object
// drains, and failed banner, interstitial and rewarded loads come back into it after a delay. Ad
// handlers change nothing themselves. They post work that runs only while the asset's token is
// alive, so flags, callbacks and ads are touched by that posted work, the routines and the public
// calls. Init has to come first, since it checks mobileAds before queuing the requests that use
// it. Show calls store the game's callbacks, and the ad's later events call them.
constexpr float kQueueSpacing = 1;      // seconds between two load requests
constexpr float kFirstRetryDelay = 4;   // seconds
// Tested before doubling, so the delays run 4, 8, 16, 32 and then stay at 32.
constexpr float kDoubleDelayBelow = 30; // delays double until they reach this
// A reward event handled within this time after the close still counts as earned.
constexpr float kRewardCloseDelay = 0.2f;

// Keys of the retry delays, so one kind's failures do not slow another. The rewarded interstitial
// has none, as its failed load is not retried.
constexpr const char* kBannerKey = "Banner";
constexpr const char* kInterstitialKey = "Interstitial";
constexpr const char* kRewardKey = "Reward";

// Calls a copy, so a callback that stores new callbacks does not pull itself away mid-call.
void Call(const IAdsManager::Callback& callback) {
    if (IAdsManager::Callback copy = callback) copy();
}
}  // namespace

AdsManager::AdsManager() = default;

AdsManager::~AdsManager() {
    // The routines work on this object and live on the host, which can outlast it, so they are
    // stopped here. Work already posted is covered by the token instead.
    if (Platform::Ads::AdsHost* host = _host.Get()) {
        host->StopRoutine(_queueRoutine);
        for (const Platform::RoutineHandle& handle : _delayRoutines) host->StopRoutine(handle);
    }
}

void AdsManager::Dispatch(const std::weak_ptr<char>& alive, std::function<void()> work) {
    // The token is tested when the work runs, not when it is posted. It does not keep the asset
    // alive, so the asset must be destroyed on the thread that runs this work.
    Platform::Ads::AdsDispatcher::Post([alive, work = std::move(work)] {
        if (alive.lock()) work();
    });
}

Platform::Ads::AdsHost* AdsManager::Host() {
    // Fetched on first use, and again once the held host is gone.
    if (!_host.Get()) _host = &Platform::Ads::AdsDispatcher::Host();
    return _host.Get();
}


void AdsManager::Init() {
    if (!enableAds) return;
    if (!mobileAds) {
        Platform::Log::Error("Ads: no ads service to start", this);
        return;
    }
    // Captures the token but not the asset, as the answer is only logged.
    mobileAds->Initialize([alive = Alive()](const std::string& status) {
        Dispatch(alive, [status] { Platform::Log::Info("Mobile Ads Initialized" + status); });
    });
    // Served in this order, one per turn of the queue: if the banner goes at t, the others follow
    // at about t+1, t+2 and t+3 seconds.
    AddToDelayQueue([this] { RequestBanner(); });
    AddToDelayQueue([this] { RequestInterstitial(); });
    AddToDelayQueue([this] { RequestReward(); });
    AddToDelayQueue([this] { RequestRewardedInterstitial(); });
}


void AdsManager::AddToDelayQueue(std::function<void()> action) {
    // Must exist before the routine starts, because its loop dereferences the optional.
    if (!_queueDelayAction) _queueDelayAction.emplace();
    // Started again should the host have gone with an engine that ended.
    if (!_queueRoutine.IsRunning()) {
        if (Platform::Ads::AdsHost* host = Host()) _queueRoutine = host->StartRoutine(IeUpdateQueueDelayAction());
    }
    _queueDelayAction->push_back(std::move(action));
}

Platform::FrameRoutine AdsManager::IeUpdateQueueDelayAction() {
    while (true) {
        if (!_queueDelayAction->empty()) {
            // Taken out before the call, so the action finds a queue without itself and anything
            // it adds lines up behind the rest.
            std::function<void()> action = std::move(_queueDelayAction->front());
            _queueDelayAction->pop_front();
            action();
        }
        // Waits on an empty queue too; otherwise the loop would never hand back control. A request
        // added to an idle queue can therefore wait up to a second.
        co_await Platform::WaitSeconds(kQueueSpacing);
    }
}

float AdsManager::GetDelayTime(const std::string& key) {
    auto [it, added] = _dictionaryDelayTime.try_emplace(key, kFirstRetryDelay);
    return it->second;
}

// Call after GetDelayTime for the same key: a key not seen yet would start at 0 here, and doubling
// would leave it at 0.
void AdsManager::IncreaseDelayTime(const std::string& key) {
    float& delay = _dictionaryDelayTime[key];
    if (delay < kDoubleDelayBelow) delay *= 2;
}

float AdsManager::DelayTimeOf(const std::string& key) const {
    // Looks up without inserting; an entry of 0 made here would keep GetDelayTime from setting the
    // first delay.
    auto it = _dictionaryDelayTime.find(key);
    return it == _dictionaryDelayTime.end() ? 0 : it->second;
}

void AdsManager::ReloadAdsOnFailed(const std::string& key, std::function<void()> requestAction) {
    // Read before it is increased, so the first failure waits 4 seconds and the second 8. The wait
    // ends in the queue rather than in the request itself, which keeps retries spaced from other
    // loads.
    const float delay = GetDelayTime(key);
    InvokeDelay(delay, [this, requestAction = std::move(requestAction)] { AddToDelayQueue(requestAction); });
    IncreaseDelayTime(key);
}

void AdsManager::InvokeDelay(float seconds, std::function<void()> action) {
    // Drops finished handles so the list does not grow with each wait; those left are what the
    // destructor stops.
    std::erase_if(_delayRoutines, [](const Platform::RoutineHandle& h) { return !h.IsRunning(); });
    if (Platform::Ads::AdsHost* host = Host()) _delayRoutines.push_back(host->StartRoutine(IeInvokeDelay(seconds, std::move(action))));
}

// Parameters are by value because the coroutine keeps its own copies across the wait, where a
// reference could dangle.
Platform::FrameRoutine AdsManager::IeInvokeDelay(float seconds, std::function<void()> action) {
    co_await Platform::WaitSeconds(seconds);
    action();
}


std::string AdsManager::BannerId() const { return useTestAdUnitIds ? BANNER_ID_TEST : androidBannerId; }
std::string AdsManager::InterstitialId() const { return useTestAdUnitIds ? INTERSTITIAL_ID_TEST : androidInterstitialId; }
// Test mode leaves the rewarded video's unit as it is.
std::string AdsManager::RewardId() const { return androidRewardId; }
std::string AdsManager::RewardInterstitialId() const { return useTestAdUnitIds ? REWARD_ID_TEST : androidRewardInterstitialId; }


void AdsManager::RequestBanner() {
    // A retry arrives here with the failed view still in place, so it is destroyed before its
    // successor is made.
    if (_bannerView) {
        _bannerView->Destroy();
        _bannerView.reset();
    }
    _bannerView = mobileAds->CreateBanner(BannerId(), mobileAds->AdaptiveBannerSize(), bannerPosition);
    Platform::Ads::BannerHandlers handlers;
    handlers.onOpening = [this, alive = Alive()] { Dispatch(alive, [this] { _onAdsClicked.Invoke(); }); };
    handlers.onFailedToLoad = [this, alive = Alive()](const std::string&) {
        Dispatch(alive, [this] { ReloadAdsOnFailed(kBannerKey, [this] { RequestBanner(); }); });
    };
    handlers.onLoaded = [this, alive = Alive()] {
        Dispatch(alive, [this] {
            _bannerLoaded = true;
            // Loaded has just become true, so the wanted flag alone equals BannerShowing.
            _onBannerShowingChanged.Invoke(_bannerNeedShowing);
        });
    };
    handlers.onClosed = [this, alive = Alive()] {
        Dispatch(alive, [this] {
            _bannerLoaded = false;
            _onBannerShowingChanged.Invoke(false);
        });
    };
    // Handlers go in before Load, so no result can arrive without one.
    _bannerView->SetHandlers(std::move(handlers));
    _bannerView->Load(CreateRequest());
    // Applies a choice made before this view existed: ShowBanner without a view only records the
    // wish.
    if (!_bannerNeedShowing) _bannerView->Hide();
}

void AdsManager::ShowBanner() {
    if (_bannerNeedShowing) return;
    if (_bannerView) _bannerView->Show();
    _bannerNeedShowing = true;
    // Wanted is now true, so the loaded flag equals BannerShowing. Called before the first load
    // this raises false, and onLoaded raises true later.
    _onBannerShowingChanged.Invoke(_bannerLoaded);
}

void AdsManager::HideBanner() {
    if (!_bannerNeedShowing) return;
    // The view is hidden, not destroyed, so ShowBanner can bring it back without a new load.
    if (_bannerView) _bannerView->Hide();
    _bannerNeedShowing = false;
    _onBannerShowingChanged.Invoke(false);
}

void AdsManager::SetBannerNeedShowing(bool value) {
    _bannerNeedShowing = value;
    _onBannerShowingChanged.Invoke(BannerShowing());
}

void AdsManager::SetBannerLoaded(bool value) {
    _bannerLoaded = value;
    _onBannerShowingChanged.Invoke(BannerShowing());
}

float AdsManager::GetBannerHeightInPixels() const { return _bannerView ? _bannerView->HeightInPixels() : 0; }


void AdsManager::RequestInterstitial() {
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    _interstitialAd = mobileAds->CreateInterstitial(InterstitialId());
    Platform::Ads::InterstitialHandlers handlers;
    handlers.onOpening = [this, alive = Alive()] { Dispatch(alive, [this] { Call(_callBackOpenInterstitial); }); };
    handlers.onClosed = [this, alive = Alive()] {
        Dispatch(alive, [this] {
            // A replacement is queued at each close, before the game's callback runs.
            AddToDelayQueue([this] { RequestInterstitial(); });
            Call(_callBackCloseInterstitial);
        });
    };
    handlers.onFailedToLoad = [this, alive = Alive()](const std::string&) {
        Dispatch(alive, [this] { ReloadAdsOnFailed(kInterstitialKey, [this] { RequestInterstitial(); }); });
    };
    _interstitialAd->SetHandlers(std::move(handlers));
    _interstitialAd->Load(CreateRequest());
}

bool AdsManager::InterstitialReady() const { return _interstitialAd && _interstitialAd->IsLoaded(); }

void AdsManager::ShowInterstitial(Callback callBackOpen, Callback callBackFailedToOpen, Callback callBackClose) {
    // When not ready, the failure callback runs before this returns, and the callbacks of an
    // earlier show stay stored.
    if (!InterstitialReady()) {
        Call(callBackFailedToOpen);
        return;
    }
    // Stored before Show, since the open and close events read them.
    _callBackOpenInterstitial = std::move(callBackOpen);
    _callBackCloseInterstitial = std::move(callBackClose);
    _interstitialAd->Show();
}


void AdsManager::RequestReward() {
    _rewardedAd = mobileAds->CreateRewarded(RewardId());
    Platform::Ads::RewardedHandlers handlers;
    handlers.onOpening = [this, alive = Alive()] {
        Dispatch(alive, [this] {
            _onRewardOpen.Invoke();
            // Cleared at each opening, so a reward from an earlier video does not count for this
            // one.
            _gotReward = false;
            Call(_callBackRewardOpen);
        });
    };
    handlers.onUserEarnedReward = [this, alive = Alive()](const Platform::Ads::AdReward&) {
        Dispatch(alive, [this] {
            _gotReward = true;
            Call(_callBackRewardSuccess);
        });
    };
    handlers.onClosed = [this, alive = Alive()] {
        Dispatch(alive, [this] {
            // Whether to cancel is decided after the wait. With the close handled at t and the
            // reward at t+0.1, the flag is set by t+0.2 and cancel is skipped. This work needs no
            // token, as the destructor stops the wait.
            InvokeDelay(kRewardCloseDelay, [this] {
                if (!_gotReward) Call(_callBackRewardCancel);
                Call(_callBackRewardClose);
                AddToDelayQueue([this] { RequestReward(); });
            });
        });
    };
    handlers.onFailedToLoad = [this, alive = Alive()](const std::string&) {
        Dispatch(alive, [this] { ReloadAdsOnFailed(kRewardKey, [this] { RequestReward(); }); });
    };
    // Reached when a video that was ready could not open; ShowReward answers the not-ready case
    // itself.
    handlers.onFailedToShow = [this, alive = Alive()](const std::string&) { Dispatch(alive, [this] { Call(_callBackRewardFailedToOpen); }); };
    handlers.onLoaded = [this, alive = Alive()] { Dispatch(alive, [this] { _onRewardLoaded.Invoke(); }); };
    handlers.onPaid = [this, alive = Alive()] { Dispatch(alive, [this] { _onAdsClicked.Invoke(); }); };
    _rewardedAd->SetHandlers(std::move(handlers));
    _rewardedAd->Load(CreateRequest());
}

bool AdsManager::RewardVideoReady() const { return _rewardedAd && _rewardedAd->IsLoaded(); }

void AdsManager::ShowReward(Callback callBackRewardOpen, Callback callBackRewardFailedToOpen, Callback callBackRewardClose,
                            Callback callBackRewardCancel, Callback callBackRewardSuccess) {
    if (!RewardVideoReady()) {
        Call(callBackRewardFailedToOpen);
        return;
    }
    // Replaced only once the video is known to be ready, so a refused call leaves the callbacks of
    // a video still on screen intact.
    _callBackRewardOpen = std::move(callBackRewardOpen);
    _callBackRewardFailedToOpen = std::move(callBackRewardFailedToOpen);
    _callBackRewardClose = std::move(callBackRewardClose);
    _callBackRewardCancel = std::move(callBackRewardCancel);
    _callBackRewardSuccess = std::move(callBackRewardSuccess);
    _rewardedAd->Show();
}


void AdsManager::RequestRewardedInterstitial() {
    // The ad comes as a shared_ptr, which lets the copyable std::function given to Dispatch carry
    // it.
    mobileAds->LoadRewardedInterstitial(RewardInterstitialId(), CreateRequest(),
                                        [this, alive = Alive()](std::shared_ptr<Platform::Ads::IRewardedInterstitialAd> ad,
                                                                const std::string& error) {
                                            // Stored on the main thread too: nothing here is touched off it.
                                            Dispatch(alive, [this, ad, error] { OnLoadedRewardedInterstitial(ad, error); });
                                        });
}

void AdsManager::OnLoadedRewardedInterstitial(std::shared_ptr<Platform::Ads::IRewardedInterstitialAd> ad, const std::string& error) {
    // A failed load leaves any ad stored earlier in place.
    if (!ad) {
        // An ad that does not load (no fill, no network) is an everyday answer, not a fault.
        Platform::Log::Warning(error, this);
        return;
    }
    _rewardedInterstitialAd = std::move(ad);
    // Builds a handler that logs one event. It keeps only the pointer to the name, so pass string
    // literals, which outlive the posted work.
    auto logged = [alive = Alive()](const char* name) {
        return [alive, name] { Dispatch(alive, [name] { Platform::Log::Info(name); }); };
    };
    Platform::Ads::RewardedInterstitialHandlers handlers;
    handlers.onPaid = logged("RewardedInterstitialAdOnOnPaidEvent");
    handlers.onImpressionRecorded = logged("RewardedInterstitialAdOnOnAdDidRecordImpression");
    handlers.onDismissed = logged("RewardedInterstitialAdOnOnAdDidDismissFullScreenContent");
    handlers.onPresented = logged("RewardedInterstitialAdOnOnAdDidPresentFullScreenContent");
    handlers.onFailedToPresent = logged("RewardedInterstitialAdOnOnAdFailedToPresentFullScreenContent");
    _rewardedInterstitialAd->SetHandlers(std::move(handlers));
}

void AdsManager::ShowRewardedInterstitialAd(std::function<void(const Platform::Ads::AdReward&)> rewardCallBack) {
    // With no ad loaded, the callback is not called at all.
    if (!_rewardedInterstitialAd) return;
    _rewardedInterstitialAd->Show([alive = Alive(), rewardCallBack](const Platform::Ads::AdReward& reward) {
        // The reward is copied into the work, since the reference may not last until it runs.
        Dispatch(alive, [rewardCallBack, reward] {
            if (rewardCallBack) rewardCallBack(reward);
        });
    });
}

}  // namespace Packs::AdsManager
