// An ads service for tests: records every request with the game time it came at, and raises
// each event on a thread of its own (joined before the call returns), as a real service may.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Time.h"
#include "platform/device/IMobileAds.h"

namespace TestSupport {

// Stands in for an ads service whose outcomes the test decides. Creating an ad records a request
// and hands the ad to the caller, while the fake keeps a plain pointer through which the test
// later raises loaded, failed or closed events. Loading does nothing by itself, except for
// rewarded interstitials, which fail at once. The handlers run on another thread, so code under
// test that must react on its main thread has to pass the event over, but the join means that a
// handler has returned before the raising call does.
class FakeAds : public Platform::Ads::IMobileAds {
public:
    // A request is counted when the ad is created, not when Load is called on it. The game time
    // lets a test measure the wait between one attempt and the next.
    struct Request {
        std::string kind;  // "Banner", "Interstitial", "Reward", "RewardInterstitial"
        std::string adUnitId;
        double gameTime;
    };

    // Runs raise on another thread and waits for it.
    template <class F>
    static void OffThread(F raise) {
        std::thread thread(raise);
        thread.join();
    }

    struct Banner : Platform::Ads::IBannerAd {
        Platform::Ads::BannerHandlers handlers;
        // Starts as true, so a new banner counts as visible until Hide is called, even before it
        // has loaded.
        bool shown = true;
        bool destroyed = false;
        float height = 150;
        void SetHandlers(Platform::Ads::BannerHandlers h) override { handlers = std::move(h); }
        void Load(const Platform::Ads::AdRequest&) override {}
        void Show() override { shown = true; }
        void Hide() override { shown = false; }
        void Destroy() override { destroyed = true; }
        float HeightInPixels() const override { return height; }
        // Calls the handler without checking it, so SetHandlers must have supplied onLoaded before
        // a test raises this. The same holds for the other raising methods and their handlers.
        void RaiseLoaded() { OffThread([this] { handlers.onLoaded(); }); }
        void RaiseFailed() { OffThread([this] { handlers.onFailedToLoad("No fill"); }); }
    };

    struct Interstitial : Platform::Ads::IInterstitialAd {
        Platform::Ads::InterstitialHandlers handlers;
        // Set by the test directly, as this ad has no raising methods. Show only counts and leaves
        // the flag as it is.
        bool loaded = false;
        int shows = 0;
        void SetHandlers(Platform::Ads::InterstitialHandlers h) override { handlers = std::move(h); }
        void Load(const Platform::Ads::AdRequest&) override {}
        bool IsLoaded() const override { return loaded; }
        void Show() override { ++shows; }
        void Destroy() override {}
    };

    struct Rewarded : Platform::Ads::IRewardedAd {
        Platform::Ads::RewardedHandlers handlers;
        bool loaded = false;
        int shows = 0;
        void SetHandlers(Platform::Ads::RewardedHandlers h) override { handlers = std::move(h); }
        void Load(const Platform::Ads::AdRequest&) override {}
        bool IsLoaded() const override { return loaded; }
        // Showing raises nothing by itself. The test raises opening, earned and closed in whatever
        // order it wants to try, for example closed without earned.
        void Show() override { ++shows; }
        void RaiseLoaded() {
            // Set before the thread starts, so a handler that asks IsLoaded while it handles the
            // event already gets true.
            loaded = true;
            OffThread([this] { handlers.onLoaded(); });
        }
        void RaiseOpening() { OffThread([this] { handlers.onOpening(); }); }
        void RaiseEarned() { OffThread([this] { handlers.onUserEarnedReward({"Reward", 1}); }); }
        void RaiseClosed() { OffThread([this] { handlers.onClosed(); }); }
        void RaiseFailed() { OffThread([this] { handlers.onFailedToLoad("No fill"); }); }
    };

    void Initialize(std::function<void(const std::string&)> done) override {
        // The callback has run, on the other thread, by the time Initialize returns. The lambda
        // holds its own copy of it.
        OffThread([done] { done(" ok"); });
    }
    Platform::Ads::AdSize AdaptiveBannerSize() const override { return {1080, 150}; }
    std::unique_ptr<Platform::Ads::IBannerAd> CreateBanner(const std::string& id, Platform::Ads::AdSize,
                                                           Platform::Ads::AdPosition) override {
        auto ad = std::make_unique<Banner>();
        // Ownership goes to the caller with the return, and only the address stays here. It
        // dangles once the owner drops the ad, so a test should use an older entry only while that
        // ad is known to live.
        banners.push_back(ad.get());
        requests.push_back({"Banner", id, Platform::Time::GameTime()});
        return ad;
    }
    std::unique_ptr<Platform::Ads::IInterstitialAd> CreateInterstitial(const std::string& id) override {
        auto ad = std::make_unique<Interstitial>();
        interstitials.push_back(ad.get());
        requests.push_back({"Interstitial", id, Platform::Time::GameTime()});
        return ad;
    }
    std::unique_ptr<Platform::Ads::IRewardedAd> CreateRewarded(const std::string& id) override {
        auto ad = std::make_unique<Rewarded>();
        rewarded.push_back(ad.get());
        requests.push_back({"Reward", id, Platform::Time::GameTime()});
        return ad;
    }
    void LoadRewardedInterstitial(const std::string& id, const Platform::Ads::AdRequest&,
                                  RewardedInterstitialResult result) override {
        // Recorded before the result is delivered. If the callback asks for another ad straight
        // away, the two requests still stand in the order they were made.
        requests.push_back({"RewardInterstitial", id, Platform::Time::GameTime()});
        // This kind has no object to raise events on, so the answer comes at once and is a
        // failure: a null ad with a message.
        OffThread([result] { result(nullptr, "No ad to show"); });
    }

    // Game times of the requests of one kind.
    std::vector<double> TimesOf(const std::string& kind) const {
        std::vector<double> times;
        // Keeps the order of the requests, so neighbouring entries can be subtracted to get a
        // wait. A kind that was never requested gives an empty list.
        for (const Request& r : requests) {
            if (r.kind == kind) times.push_back(r.gameTime);
        }
        return times;
    }

    // One list for all the kinds, which keeps their order relative to each other.
    std::vector<Request> requests;
    std::vector<Banner*> banners;  // owned by the manager; the last is the current one
    std::vector<Interstitial*> interstitials;
    std::vector<Rewarded*> rewarded;
};

}  // namespace TestSupport
