// The desktop stand-in of the ads service: fill rate, events from its own thread, and the
// full-screen ad that pays only when watched to its end and keeps the keys from the game behind it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/device/AdScreen.h"
#include "platform/device/Screen.h"
#include "platform/device/AdsDispatcher.h"
#include "platform/device/AdsWorker.h"
#include "platform/device/StandInAds.h"
#include "platform/input/Input.h"
#include "platform/widgets/Button.h"
#include "support/TestWorld.h"

using namespace Platform::Ads;

namespace {

// Waits for something the ads thread does, at most 20 s of the clock (a busy machine may keep the
// thread waiting); frames keep running meanwhile.
bool StepUntil(TestSupport::TestWorld& world, const std::function<bool()>& done) {
    // A steady clock, so that a change of the system time can't stretch or cut the limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < until) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, because the event may arrive between the last check in the loop and the
    // deadline.
    return done();
}

// Loads finish without a delay, and the two ad lengths are what the StepSeconds calls in the tests
// are measured against: 2 s for a rewarded video, 1 s for an interstitial.
StandInAdsSettings Quick(float fillRate) {
    StandInAdsSettings settings;
    settings.fillRate = fillRate;
    settings.loadSeconds = 0;
    settings.rewardedSeconds = 2;
    settings.interstitialSeconds = 1;
    return settings;
}

// Records what the rewarded video raised, and whether any event came on the main thread.
struct RewardedEvents {
    // Atomic because the handlers count on the ads thread while the test reads from its own.
    std::atomic<int> loaded{0}, failed{0}, opened{0}, earned{0}, closed{0}, failedToShow{0};
    std::atomic<bool> onMainThread{false};
    // Taken when the struct is constructed, so it has to be created on the main thread for the
    // comparison in the handlers to mean anything.
    std::thread::id main = std::this_thread::get_id();
    // The handlers hold this object and references to its counters, so it must stay alive and in
    // place for as long as the video can raise events.
    RewardedHandlers Handlers() {
        auto count = [this](std::atomic<int>& counter) {
            return [this, &counter] {
                // The flag is only ever set, not cleared, so a single event on the main thread
                // stays visible however many follow on the right one.
                if (std::this_thread::get_id() == main) onMainThread = true;
                ++counter;
            };
        };
        RewardedHandlers h;
        h.onLoaded = count(loaded);
        // This event carries an argument that the counting lambda doesn't take, so a wrapper drops
        // it and passes the call on.
        h.onFailedToLoad = [f = count(failed)](const std::string&) { f(); };
        h.onOpening = count(opened);
        h.onUserEarnedReward = [f = count(earned)](const AdReward&) { f(); };
        h.onClosed = count(closed);
        h.onFailedToShow = [f = count(failedToShow)](const std::string&) { f(); };
        return h;
    }
};

TEST(StandInAds, WithNoFillEveryLoadFailsOffTheMainThread) {
    TestSupport::TestWorld world;
    StandInAds service(Quick(0));
    RewardedEvents events;
    auto video = service.CreateRewarded("unit");
    video->SetHandlers(events.Handlers());
    video->Load({});
    ASSERT_TRUE(StepUntil(world, [&] { return events.failed == 1; }));
    EXPECT_EQ(events.loaded, 0);
    EXPECT_FALSE(video->IsLoaded());
    EXPECT_FALSE(events.onMainThread);
    // Showing with nothing loaded is reported through onFailedToShow and puts no ad on the screen.
    video->Show();
    ASSERT_TRUE(StepUntil(world, [&] { return events.failedToShow == 1; }));
    EXPECT_EQ(AdScreen::Showing(), nullptr);
}

TEST(StandInAds, AVideoWatchedToItsEndPaysBeforeItCloses) {
    TestSupport::TestWorld world;
    StandInAds service(Quick(1));
    RewardedEvents events;
    auto video = service.CreateRewarded("unit");
    video->SetHandlers(events.Handlers());
    video->Load({});
    ASSERT_TRUE(StepUntil(world, [&] { return video->IsLoaded(); }));
    EXPECT_EQ(events.loaded, 1);
    video->Show();
    EXPECT_FALSE(video->IsLoaded()) << "a shown video is used up";
    AdScreen* screen = AdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->CanClose()) << "a rewarded video may be left at any time";
    ASSERT_TRUE(StepUntil(world, [&] { return events.opened == 1; }));
    world.StepSeconds(1);
    EXPECT_EQ(events.earned, 0);
    // Together with the second above this makes 2.1 s, just past the 2 s that the video lasts.
    world.StepSeconds(1.1f);
    ASSERT_TRUE(StepUntil(world, [&] { return events.earned == 1; }));
    // The reward has come while the ad is still up; closing waits for the button, which fixes the
    // order of the two events.
    EXPECT_EQ(events.closed, 0);
    screen->CloseButton()->Press();
    ASSERT_TRUE(StepUntil(world, [&] { return events.closed == 1; }));
    world.Step();
    EXPECT_EQ(AdScreen::Showing(), nullptr);
    EXPECT_FALSE(events.onMainThread);
}

TEST(StandInAds, AVideoClosedEarlyPaysNothing) {
    TestSupport::TestWorld world;
    StandInAds service(Quick(1));
    RewardedEvents events;
    auto video = service.CreateRewarded("unit");
    video->SetHandlers(events.Handlers());
    video->Load({});
    ASSERT_TRUE(StepUntil(world, [&] { return video->IsLoaded(); }));
    video->Show();
    world.StepSeconds(1);
    AdScreen::Showing()->Close();
    ASSERT_TRUE(StepUntil(world, [&] { return events.closed == 1; }));
    // If the countdown went on after the close, these 2 s would take it past the video's length
    // and pay, so a count of zero shows that closing ended it.
    world.StepSeconds(2);
    EXPECT_EQ(events.earned, 0);
}

TEST(StandInAds, AShowingAdHoldsTheKeysAndEscapeClosesIt) {
    TestSupport::TestWorld world;
    // Key state is shared by the whole process, so it is cleared here and again at the end to keep
    // Left from staying held in other tests.
    Platform::Input::Reset();
    StandInAds service(Quick(1));
    RewardedEvents events;
    auto video = service.CreateRewarded("unit");
    video->SetHandlers(events.Handlers());
    video->Load({});
    ASSERT_TRUE(StepUntil(world, [&] { return video->IsLoaded(); }));
    video->Show();
    world.Step();
    // What the game behind the ad reads this frame: nothing.
    Platform::Input::QueueKey(Platform::Key::Left, true);
    Platform::Input::QueueKey(Platform::Key::Escape, true);
    // Begun by hand so that the test can read the keys as the game would, before the Step below
    // lets the ad act on Escape.
    Platform::Input::BeginFrame();
    EXPECT_FALSE(Platform::Input::KeyDown(Platform::Key::Escape));
    EXPECT_FALSE(Platform::Input::KeyHeld(Platform::Key::Left));
    world.Step();
    EXPECT_EQ(AdScreen::Showing(), nullptr) << "Escape is the ad's close button";
    ASSERT_TRUE(StepUntil(world, [&] { return events.closed == 1; }));
    // Left was queued once and not released. It can read as held now only if its state was kept
    // while the ad hid it.
    EXPECT_TRUE(Platform::Input::KeyHeld(Platform::Key::Left)) << "the keys are the game's again";
    Platform::Input::Reset();
}

TEST(StandInAds, AnInterstitialClosesOnlyAfterItsCountdown) {
    TestSupport::TestWorld world;
    StandInAds service(Quick(1));
    std::atomic<int> closed{0};
    auto ad = service.CreateInterstitial("unit");
    InterstitialHandlers handlers;
    handlers.onClosed = [&closed] { ++closed; };
    ad->SetHandlers(handlers);
    ad->Load({});
    ASSERT_TRUE(StepUntil(world, [&] { return ad->IsLoaded(); }));
    ad->Show();
    AdScreen* screen = AdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    // Asked for before the 1 s countdown has passed. The Step that follows gives a close that was
    // merely put off the chance to show itself.
    screen->Close();
    world.Step();
    EXPECT_EQ(AdScreen::Showing(), screen) << "refused before the countdown ends";
    world.StepSeconds(1.1f);
    EXPECT_TRUE(screen->CanClose());
    screen->Close();
    ASSERT_TRUE(StepUntil(world, [&] { return closed == 1; }));
}

TEST(StandInAds, TheFillRateDecidesLoadsBySeededChance) {
    TestSupport::TestWorld world;
    StandInAds service(Quick(0.5f));
    std::atomic<int> loaded{0}, failed{0};
    // Keeps every ad alive until its result is in. Declared after the counters, so the ads are
    // destroyed before the counters that their handlers refer to.
    std::vector<std::unique_ptr<IInterstitialAd>> ads;
    for (int i = 0; i < 200; ++i) {
        ads.push_back(service.CreateInterstitial("unit"));
        InterstitialHandlers handlers;
        handlers.onLoaded = [&loaded] { ++loaded; };
        handlers.onFailedToLoad = [&failed](const std::string&) { ++failed; };
        ads.back()->SetHandlers(handlers);
        ads.back()->Load({});
    }
    ASSERT_TRUE(StepUntil(world, [&] { return loaded + failed == 200; }));
    // At a rate of 0.5 about 100 of the 200 loads should succeed, with a standard deviation near
    // 7, so a bound of 60 is more than five deviations away.
    EXPECT_GT(loaded, 60);
    EXPECT_GT(failed, 60);
}

TEST(StandInAds, ABannerIsAsHighAsItsShareOfTheScreen) {
    TestSupport::TestWorld world;
    StandInAdsSettings settings = Quick(1);
    // The share is 5/64, which a float holds exactly, so 1920 * 5/64 gives 150 without a rounding
    // error that could cut it to 149.
    settings.bannerHeightShare = 0.078125f;  // 150 px of 1920
    StandInAds service(settings);
    Platform::Screen::SetSize(1080, 1920);
    EXPECT_EQ(service.AdaptiveBannerSize().width, 1080);
    EXPECT_EQ(service.AdaptiveBannerSize().height, 150);
    auto banner = service.CreateBanner("unit", service.AdaptiveBannerSize(), AdPosition::Bottom);
    EXPECT_FLOAT_EQ(banner->HeightInPixels(), 150);
    banner->Destroy();
    // A destroyed banner can still be asked for its height and answers 0, so a layout that makes
    // room for it gets the space back.
    EXPECT_FLOAT_EQ(banner->HeightInPixels(), 0);
}

TEST(AdsDispatcher, WorkPostedFromAnotherThreadRunsInTheHostsNextUpdate) {
    TestSupport::TestWorld world;
    AdsDispatcher::Host();
    std::thread::id ranOn;
    std::thread poster([&ranOn] { AdsDispatcher::Post([&ranOn] { ranOn = std::this_thread::get_id(); }); });
    poster.join();
    // A default-constructed id stands for no thread, so equality means that the work hasn't run
    // yet. The join above has made sure that it was already posted.
    EXPECT_EQ(ranOn, std::thread::id());
    world.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(AdsDispatcher::PendingCount(), 0u);
}

TEST(AdsWorker, JobsRunInDueOrderOnTheWorkersThread) {
    std::vector<int> order;
    std::atomic<bool> offThread{true};
    std::atomic<int> done{0};
    {
        AdsWorker worker;
        const auto main = std::this_thread::get_id();
        auto job = [&](int n) {
            return [&, n] {
                if (std::this_thread::get_id() == main) offThread = false;
                // A plain vector is enough: only the worker's thread pushes, and it does so before
                // raising the atomic done, so a reader that has seen 3 also sees all three
                // entries.
                order.push_back(n);
                ++done;
            };
        };
        // Posted first but due last, 50 ms on, so a worker that went by posting order would give
        // 3, 1, 2.
        worker.After(0.05f, job(3));
        worker.Now(job(1));
        worker.Now(job(2));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (done < 3 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(offThread);
}

}  // namespace
