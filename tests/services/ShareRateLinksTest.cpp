// Share, rate and link helpers, and the delayed event.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/LinkOpener.h"
#include "platform/io/Prefs.h"
#include "services/DelayInvoke.h"
#include "services/OpenLinkHelper.h"
#include "services/RateConfig.h"
#include "services/ShareConfig.h"
#include "support/TestWorld.h"

namespace {

// Checks the helpers that open web links, the store page and the share action, and a component
// that fires an event after a delay. Links are caught by a replaced opener, so no browser starts,
// and each helper's event is counted to see that it fires on success alone. The share and rate
// tests give both configurations this same address, since their links have to agree. The delay
// tests move game time by stepping a world.
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

// Captures the links handed to the browser while it lives.
struct OpenedLinks {
    // The opener is static and captures this object's address, so the object must stay where it is
    // until its destructor takes the opener out again.
    OpenedLinks() {
        Platform::LinkOpener::SetOpener([this](const std::string& link) {
            links.push_back(link);
            // Zero is the answer with which the helpers go on to fire their events.
            return 0;
        });
    }
    // Without this the opener would keep pointing at a destroyed object when a later test opens a
    // link.
    ~OpenedLinks() { Platform::LinkOpener::SetOpener({}); }
    std::vector<std::string> links;
};

TEST(OpenLinkHelper, OpensAWebLinkThenFires) {
    OpenedLinks opened;
    Packs::OpenLinkHelper::OpenLinkHelper helper;
    int fired = 0;
    helper.onOpenLink.Bind([&fired] { ++fired; });
    helper.link = "https://example.org/more";
    helper.OpenLink();
    EXPECT_EQ(opened.links, std::vector<std::string>{"https://example.org/more"});
    EXPECT_EQ(fired, 1);
}

TEST(OpenLinkHelper, RefusesAnythingButHttpAndHttpsWithAnErrorLine) {
    OpenedLinks opened;
    Packs::OpenLinkHelper::OpenLinkHelper helper;
    int fired = 0;
    helper.onOpenLink.Bind([&fired] { ++fired; });
    // Each of these has another scheme or none at all. The refusal is by what is allowed, so a new
    // kind of link is refused until it is added.
    for (const char* link : {"file:///home", "mailto:someone@example.org", "; rm -rf ~", "intent://x"}) {
        // A new capture for each link, so each must log its own line.
        Platform::LogCapture log;
        helper.link = link;
        helper.OpenLink();
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, std::string("Link refused, only http and https links open: ") + link));
    }
    EXPECT_TRUE(opened.links.empty());
    EXPECT_EQ(fired, 0) << "a refused link is not reported as opened";
}

TEST(RateConfig, OpensTheSameLinkAsTheShareWithTheReferrer) {
    OpenedLinks opened;
    Packs::RateConfig::RateConfig rate;
    rate.storeDetailsAddress = kStore;
    Packs::ShareConfig::ShareConfig share;
    share.storeDetailsAddress = kStore;
    EXPECT_EQ(rate.GetLink(), share.GetLink());
    // The link is the address, the application's identifier and the fixed referrer, joined as they
    // are.
    const std::string expected = std::string(kStore) + Platform::Application::Identifier() + "&referrer=utm_source=in_app_share";
    EXPECT_EQ(rate.GetLink(), expected);
    int fired = 0;
    rate.onOpenRateLink.Bind([&fired] { ++fired; });
    rate.OpenRateLink();
    EXPECT_EQ(opened.links, std::vector<std::string>{expected});
    EXPECT_EQ(fired, 1);
}

TEST(RateConfig, TheRateAskIsTrueOnlyForOne) {
    TestSupport::TestWorld world;
    Platform::Prefs::Open(world.DataFolder());
    Packs::RateConfig::RateConfig rate;
    // With nothing stored the answer is false, so a fresh install may still be asked.
    EXPECT_FALSE(rate.IosShowedRateAsk());
    // 2 and -1 would pass a test for non-zero; only exactly 1 counts.
    for (int stored : {2, -1, 0}) {
        Platform::Prefs::SetInt("Showed_Rate_Ask", stored);
        EXPECT_FALSE(rate.IosShowedRateAsk()) << stored;
    }
    // Replaces the number under the same key with a text, which must not be converted when it is
    // read as a number.
    Platform::Prefs::SetString("Showed_Rate_Ask", "1");
    EXPECT_FALSE(rate.IosShowedRateAsk()) << "a text is not the number";
    rate.SetIosShowedRateAsk(true);
    EXPECT_TRUE(rate.IosShowedRateAsk());
    EXPECT_EQ(Platform::Prefs::GetInt("Showed_Rate_Ask"), 1);
    Platform::Prefs::Close();
}

TEST(ShareConfig, ASharedResultFiresAndIsLogged) {
    TestSupport::TestWorld world;
    Packs::ShareConfig::ShareConfig share;
    share.SetName("ShareConfig");
    share.subject = "Brick Volley";
    share.storeDetailsAddress = kStore;
    int shared = 0;
    share.onShared.Bind([&shared] { ++shared; });
    Platform::LogCapture log;
    share.Share();
    // The event has been raised by the time Share returns, with no step of the world needed.
    EXPECT_EQ(shared, 1);
    EXPECT_TRUE(log.Contains("Share result: Shared, selected app: Clipboard"));
}

TEST(ShareConfig, TheScreenshotWaitsForTheEndOfTheFrame) {
    TestSupport::TestWorld world;
    Packs::ShareConfig::ShareConfig share;
    share.storeDetailsAddress = kStore;
    int shared = 0;
    share.onShared.Bind([&shared] { ++shared; });
    share.ShareWithScreenShoot();
    // Still 0, since the picture can be taken only once the frame is complete. The step below
    // finishes the frame, and the share follows in it.
    EXPECT_EQ(shared, 0);
    EXPECT_NE(world.Scene().Roots().size(), 0u) << "the helper object is made in the scene";
    world.Step();
    EXPECT_EQ(shared, 1);
}

// Builds the delay component in a world of its own and counts how often its action fires.
struct DelayFixture : ::testing::Test {
    GameComponents::ShowRateCaller::DelayInvoke& Make(float delay) {
        auto& invoke = world.Create("RateCaller").AddComponent<GameComponents::ShowRateCaller::DelayInvoke>();
        invoke.delay = delay;
        invoke.action.Bind([this] { ++fired; });
        return invoke;
    }
    TestSupport::TestWorld world;
    int fired = 0;
};

TEST_F(DelayFixture, FiresAfterTheDelayOnceForEachTrigger) {
    auto& invoke = Make(1.5f);
    invoke.TriggerShow();
    // The second trigger neither restarts nor replaces the first; both stay pending and both fire.
    invoke.TriggerShow();
    world.StepSeconds(1.4f);
    EXPECT_EQ(fired, 0);
    // 1.4 + 0.2 = 1.6 seconds, just past the delay of 1.5, while the check before it stands just
    // short of it.
    world.StepSeconds(0.2f);
    EXPECT_EQ(fired, 2);
}

TEST_F(DelayFixture, StopInvokeCancelsWhatIsPending) {
    auto& invoke = Make(1);
    invoke.TriggerShow();
    world.StepSeconds(0.5f);
    invoke.StopInvoke();
    // The delay of 1 second would have run out in this time, so a count of 0 proves that the
    // pending call was cancelled and not merely late.
    world.StepSeconds(2);
    EXPECT_EQ(fired, 0);
}

TEST_F(DelayFixture, TheDelayIsGameTime) {
    auto& invoke = Make(1);
    invoke.TriggerShow();
    // At scale 0 the 120 steps add no game time, so the delay must not move on.
    Platform::Time::SetTimeScale(0);
    world.Step(120);
    EXPECT_EQ(fired, 0);
    // Needed for the wait to go on, and it also keeps a stopped clock from reaching later tests,
    // as the scale is static.
    Platform::Time::SetTimeScale(1);
    world.StepSeconds(1.1f);
    EXPECT_EQ(fired, 1);
}

}  // namespace
