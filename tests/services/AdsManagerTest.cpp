// The ads manager: load spacing, retry delays, banner flags, the callback order of rewarded
// videos, and that every ad event reaches the game on the main thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/AdsManager.h"
#include "support/TestWorld.h"
#include "FakeAds.h"

using Packs::AdsManager::AdsManager;
using TestSupport::FakeAds;

namespace {

// Each unit id is different, so a request's id shows which of the manager's fields it was taken
// from.
struct AdsFixture : ::testing::Test {
    AdsFixture() {
        manager.mobileAds = &ads;
        manager.androidBannerId = "banner-unit";
        manager.androidInterstitialId = "interstitial-unit";
        manager.androidRewardId = "reward-unit";
        manager.androidRewardInterstitialId = "reward-interstitial-unit";
    }

    // Steps until the fake saw count requests of kind (bounded).
    void StepUntilRequests(const std::string& kind, size_t count) {
        // The bound is 12,000 steps, or 200 s at sixty steps a second, well past the longest retry
        // wait. Reaching it raises no failure here; the caller's next check on the requests has to
        // notice.
        for (int i = 0; i < 60 * 200 && ads.TimesOf(kind).size() < count; ++i) world.Step();
    }

    // The manager goes before the world, whose kept objects run its routines.
    TestSupport::TestWorld world;
    // Declared before the manager, which keeps a pointer to it, so the fake is destroyed after the
    // manager.
    FakeAds ads;
    AdsManager manager;
};

// A record of callbacks in the order they came, with the thread each ran on.
struct CallLog {
    std::vector<std::string> calls;
    bool offMainThread = false;
    // Taken when the log is constructed, so a log has to be created on the thread that steps the
    // world.
    std::thread::id mainThread = std::this_thread::get_id();
    // The closure copies the name but points to this log, so it may be called only while the log
    // is alive. It notes a wrong thread and still records the call, so a test can check order and
    // thread separately.
    std::function<void()> Record(const std::string& name) {
        return [this, name] {
            if (std::this_thread::get_id() != mainThread) offMainThread = true;
            calls.push_back(name);
        };
    }
};

TEST_F(AdsFixture, InitQueuesTheFourLoadsOneSecondApart) {
    manager.Init();
    // The fourth load is due at 4 s, so 4.5 s takes in all four and leaves room for the tolerance
    // below.
    world.StepSeconds(4.5f);
    ASSERT_EQ(ads.requests.size(), 4u);
    const char* kinds[] = {"Banner", "Interstitial", "Reward", "RewardInterstitial"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ads.requests[i].kind, kinds[i]);
        EXPECT_NEAR(ads.requests[i].gameTime, 1.0 + static_cast<double>(i), 0.05) << kinds[i];
    }
}

TEST_F(AdsFixture, FailedBannerLoadsRetryAfterFourEightSixteenThenThirtyTwoSeconds) {
    manager.Init();
    StepUntilRequests("Banner", 1);
    // The wait doubles from 4 s up to 32 s; the second 32 shows that it stops growing there.
    const double expectedWaits[] = {4, 8, 16, 32, 32};
    for (size_t i = 0; i < std::size(expectedWaits); ++i) {
        const double failedAt = Platform::Time::GameTime();
        ads.banners.back()->RaiseFailed();
        // The first request came from Init, so retry i is request number i + 2: the first failure
        // waits for the second request.
        StepUntilRequests("Banner", i + 2);
        const double waited = ads.TimesOf("Banner").back() - failedAt;
        // The handed-over failure runs a frame later; the queue adds up to a second.
        EXPECT_GE(waited, expectedWaits[i]) << "retry " << i + 1;
        // For the first retry the accepted window is 4 to 5.1 s: the delay, up to a second in the
        // queue, and a little for frames.
        EXPECT_LE(waited, expectedWaits[i] + 1.1) << "retry " << i + 1;
    }
    EXPECT_FLOAT_EQ(manager.DelayTimeOf("Banner"), 32);
    EXPECT_FLOAT_EQ(manager.DelayTimeOf("Interstitial"), 0);  // each kind has its own delay
}

TEST_F(AdsFixture, TheRetryDelayIsNotResetByASuccessfulLoad) {
    manager.Init();
    StepUntilRequests("Banner", 1);
    ads.banners.back()->RaiseFailed();
    StepUntilRequests("Banner", 2);
    ads.banners.back()->RaiseLoaded();
    world.Step(2);
    // DelayTimeOf tells the wait that the next failure will use. One failure used up 4 s and moved
    // it to 8; a load that went back to the start would leave another value here. The two steps
    // before it let the handed-over load event run.
    EXPECT_FLOAT_EQ(manager.DelayTimeOf("Banner"), 8);
}

// Follows the flag through both of its conditions, a banner that is wanted and a banner that is
// loaded. Repeated calls that change nothing must raise nothing, so four calls and one load give
// just three events.
TEST_F(AdsFixture, ShowBannerTwiceRaisesOnceAndTheLaterLoadRaisesTrue) {
    std::vector<bool> raised;
    manager.OnBannerShowingChanged().Subscribe([&raised](bool showing) { raised.push_back(showing); });
    manager.Init();
    StepUntilRequests("Banner", 1);
    EXPECT_FALSE(ads.banners.back()->shown);  // hidden at once: nobody asked for it yet
    manager.ShowBanner();
    manager.ShowBanner();
    // The first ShowBanner raises false because the banner was asked for but has not loaded; the
    // second changes nothing and stays silent.
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_TRUE(ads.banners.back()->shown);
    ads.banners.back()->RaiseLoaded();
    EXPECT_EQ(raised.size(), 1u);  // not before the main thread's next frame
    world.Step();
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_TRUE(manager.BannerShowing());
    EXPECT_FLOAT_EQ(manager.GetBannerHeightInPixels(), 150);
    manager.HideBanner();
    manager.HideBanner();
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(manager.BannerShowing());
}

// Game code may ask these before Init, so they have to answer false or 0 while no ad has been
// requested.
TEST_F(AdsFixture, BeforeInitNothingIsReady) {
    EXPECT_FALSE(manager.RewardVideoReady());
    EXPECT_FALSE(manager.InterstitialReady());
    EXPECT_FLOAT_EQ(manager.GetBannerHeightInPixels(), 0);
}

TEST_F(AdsFixture, WithAdsSwitchedOffInitLoadsNothing) {
    manager.enableAds = false;
    manager.Init();
    // Six seconds is longer than the four spaced loads would take, so an empty list means none
    // were queued, not that they were still waiting.
    world.StepSeconds(6);
    EXPECT_TRUE(ads.requests.empty());
    EXPECT_FALSE(manager.RewardVideoReady());
}

// Requests come in the order banner, interstitial, reward, rewarded interstitial. The third keeps
// the configured id, while the fourth takes the test id named for rewards.
TEST_F(AdsFixture, TestModeSwapsEveryUnitButTheRewardedVideos) {
    manager.useTestAdUnitIds = true;
    manager.Init();
    world.StepSeconds(4.5f);
    ASSERT_EQ(ads.requests.size(), 4u);
    EXPECT_EQ(ads.requests[0].adUnitId, AdsManager::BANNER_ID_TEST);
    EXPECT_EQ(ads.requests[1].adUnitId, AdsManager::INTERSTITIAL_ID_TEST);
    EXPECT_EQ(ads.requests[2].adUnitId, "reward-unit");
    EXPECT_EQ(ads.requests[3].adUnitId, AdsManager::REWARD_ID_TEST);
}

TEST_F(AdsFixture, TheRewardedInterstitialsLoadErrorIsAWarningAndNeverRetried) {
    // Created before Init, so that the initialization message is captured too.
    Platform::LogCapture log;
    manager.Init();
    world.StepSeconds(4.5f);
    world.Step(2);
    // An ad that does not load is an everyday answer: the debug log says it, standard error does not.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "No ad to show"));
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Error, "No ad to show"));
    EXPECT_TRUE(log.Contains("Mobile Ads Initialized ok"));
    // Longer than the 32 s maximum wait plus the second in the queue, so a retry at any of the
    // usual delays would have shown up as a second request.
    world.StepSeconds(40);
    EXPECT_EQ(ads.TimesOf("RewardInterstitial").size(), 1u);
    EXPECT_FALSE(manager.HasRewardedInterstitial());
}

struct RewardFixture : AdsFixture {
    // Brings the manager to the state where a video can be shown. The step after RaiseLoaded is
    // needed because the event is only handed over there and takes effect in the next frame.
    FakeAds::Rewarded& LoadVideo() {
        manager.Init();
        StepUntilRequests("Reward", 1);
        ads.rewarded.back()->RaiseLoaded();
        world.Step();
        return *ads.rewarded.back();
    }
    void Show() {
        // The parameters are in the order open, failed, close, cancel, success, which is not the
        // order in which they are called. Swapping two would still compile, as all have the same
        // type.
        manager.ShowReward(log.Record("open"), log.Record("failed"), log.Record("close"), log.Record("cancel"),
                           log.Record("success"));
    }
    CallLog log;
};

// No reward was earned before the close, so the manager reports a cancel, and reports it ahead of
// the close.
TEST_F(RewardFixture, AVideoClosedEarlyGivesOpenThenCancelAndClose) {
    FakeAds::Rewarded& video = LoadVideo();
    ASSERT_TRUE(manager.RewardVideoReady());
    Show();
    EXPECT_EQ(video.shows, 1);
    video.RaiseOpening();
    world.Step();
    EXPECT_EQ(log.calls, std::vector<std::string>{"open"});
    video.RaiseClosed();
    world.Step();
    world.StepSeconds(0.1f);
    EXPECT_EQ(log.calls, std::vector<std::string>{"open"}) << "cancel and close wait 0.2 s";
    // Together with the 0.1 s above this makes 0.25 s, just past the 0.2 s wait.
    world.StepSeconds(0.15f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "cancel", "close"}));
    EXPECT_FALSE(log.offMainThread);
    StepUntilRequests("Reward", 2);
    EXPECT_EQ(ads.TimesOf("Reward").size(), 2u) << "a new video is queued after the close";
}

TEST_F(RewardFixture, AVideoWatchedToTheEndGivesOpenSuccessClose) {
    FakeAds::Rewarded& video = LoadVideo();
    Show();
    video.RaiseOpening();
    // The reward arrives before the close and is passed on in the next frame without the 0.2 s
    // wait. It also keeps the cancel callback from being called later.
    video.RaiseEarned();
    world.Step();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "success"})) << "success comes before the close";
    video.RaiseClosed();
    world.Step();
    world.StepSeconds(0.25f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "success", "close"}));
    EXPECT_FALSE(log.offMainThread);
}

// Init has not run and the world is not stepped, so the callback must come from inside ShowReward
// itself.
TEST_F(RewardFixture, ShowRewardWithoutAVideoCallsFailedToOpenAtOnce) {
    Show();
    EXPECT_EQ(log.calls, std::vector<std::string>{"failed"});
}

TEST_F(RewardFixture, AVideoThatFailsToShowGivesFailedToOpenAlone) {
    FakeAds::Rewarded& video = LoadVideo();
    Show();
    FakeAds::OffThread([&video] { video.handlers.onFailedToShow("gone"); });
    // A full second is well past the 0.2 s wait, so a late cancel or close would be in the log by
    // now.
    world.StepSeconds(1);
    EXPECT_EQ(log.calls, std::vector<std::string>{"failed"});
    EXPECT_EQ(ads.TimesOf("Reward").size(), 1u) << "no new video on this path";
}

TEST_F(RewardFixture, OnRewardLoadedIsRaisedOnTheMainThread) {
    manager.Init();
    StepUntilRequests("Reward", 1);
    int loaded = 0;
    std::thread::id seenOn;
    manager.OnRewardLoaded().Subscribe([&] {
        ++loaded;
        seenOn = std::this_thread::get_id();
    });
    ads.rewarded.back()->RaiseLoaded();
    // RaiseLoaded has returned, yet the subscriber must not have run: the event waits for the step
    // below.
    EXPECT_EQ(loaded, 0);
    world.Step();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(seenOn, std::this_thread::get_id());
}

TEST_F(RewardFixture, FailedVideoLoadsRetryWithTheirOwnDelays) {
    manager.Init();
    StepUntilRequests("Reward", 1);
    const double failedAt = Platform::Time::GameTime();
    ads.rewarded.back()->RaiseFailed();
    StepUntilRequests("Reward", 2);
    const double waited = ads.TimesOf("Reward").back() - failedAt;
    EXPECT_GE(waited, 4);
    EXPECT_LE(waited, 5.1);
    // One failure moves the video delay from 4 to 8 s, the same steps as for banners but counted
    // for this kind alone.
    EXPECT_FLOAT_EQ(manager.DelayTimeOf("Reward"), 8);
}

TEST_F(AdsFixture, AnInterstitialShowsOnlyWhenLoadedAndReloadsAfterClosing) {
    CallLog log;
    manager.ShowInterstitial(log.Record("open"), log.Record("failed"), log.Record("close"));
    EXPECT_EQ(log.calls, std::vector<std::string>{"failed"});
    manager.Init();
    StepUntilRequests("Interstitial", 1);
    FakeAds::Interstitial& ad = *ads.interstitials.back();
    // The manager shows an interstitial only if the ad says it is loaded, so the flag is set
    // directly on the fake.
    ad.loaded = true;
    log.calls.clear();
    manager.ShowInterstitial(log.Record("open"), log.Record("failed"), log.Record("close"));
    EXPECT_EQ(ad.shows, 1);
    FakeAds::OffThread([&ad] { ad.handlers.onOpening(); });
    // Both events are raised before a single step, so that one frame has to deliver them in the
    // order they came. Unlike a rewarded video's close, this one has no 0.2 s wait.
    FakeAds::OffThread([&ad] { ad.handlers.onClosed(); });
    world.Step();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "close"}));
    EXPECT_FALSE(log.offMainThread);
    StepUntilRequests("Interstitial", 2);
    EXPECT_EQ(ads.TimesOf("Interstitial").size(), 2u);
}

// A late ad event may arrive when its manager no longer exists. The inner scope ends the manager
// while the fake and the world live on, and the copied handler is then called from another thread.
// The test passes by getting through the steps without a crash.
TEST(AdsManagerLifetime, WorkHandedOverAfterTheManagerWentIsDropped) {
    TestSupport::TestWorld world;
    FakeAds ads;
    std::function<void()> loaded;
    {
        AdsManager manager;
        manager.mobileAds = &ads;
        manager.Init();
        // At most 240 steps, or 4 s at sixty a second; the video is the third load and is due at
        // about 3 s.
        for (int i = 0; i < 60 * 4 && ads.rewarded.empty(); ++i) world.Step();
        ASSERT_FALSE(ads.rewarded.empty());
        // A copy, so that the handler can still be called whatever becomes of the ad when the
        // manager goes.
        loaded = ads.rewarded.back()->handlers.onLoaded;
    }
    FakeAds::OffThread(loaded);
    world.Step(3);  // nothing left to run into
    SUCCEED();
}

}  // namespace
