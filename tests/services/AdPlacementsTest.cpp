// The rewarded-video button, the add-ball offer at ready-to-shoot, and the ad controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "services/ButtonReward.h"
#include "services/UiReadyShootHelper.h"
#include "support/TestWorld.h"
#include "FakeAdsManager.h"

using Packs::AdsManager::ButtonReward;
using Tolvaris::GameComponents::Popups::PopupInGame::UiReadyToShoot::UiReadyShootHelper;
using TestSupport::FakeAdsManager;

namespace {

// Tests a rewarded-video button, an add-ball offer and an ad controller against a fake ads
// manager, checking which events fire and which groups are active. Both fixtures build their
// object inactive, wire it and only then activate it, so that enabling already sees the wiring.
// The tests then steer the fake by setting its ready flag, finishing a load or calling the
// callbacks it received from a show.
struct RewardButtonFixture : ::testing::Test {
    ButtonReward& MakeButton(bool wired = true) {
        auto& object = world.Create("WatchButton");
        object.SetActive(false);
        auto& button = object.AddComponent<ButtonReward>();
        button.adsManager = wired ? &ads : nullptr;
        const std::pair<Platform::BoundEvent<>*, const char*> events[] = {
            {&button.onRewardNotReady, "not ready"}, {&button.onRewardReady, "ready"},
            {&button.onRewardOpen, "open"},          {&button.onRewardFailedOpen, "failed"},
            {&button.onRewardClosed, "closed"},      {&button.onRewardSuccess, "success"},
            {&button.onRewardCancel, "cancel"}};
        // Binding has to come before activation: enabling itself fires an event, and the tests
        // expect to find it in the record.
        for (auto [event, name] : events) event->Bind([this, name = std::string(name)] { fired.push_back(name); });
        object.SetActive(true);
        return button;
    }
    FakeAdsManager ads;  // outlives the scene, as the game's assets do
    TestSupport::TestWorld world;
    std::vector<std::string> fired;
};

TEST_F(RewardButtonFixture, EnabledWithoutAVideoSaysNotReadyThenReadyWhenOneLoads) {
    ButtonReward& button = MakeButton();
    EXPECT_EQ(fired, std::vector<std::string>{"not ready"});
    ads.FinishLoading();
    EXPECT_EQ(fired, (std::vector<std::string>{"not ready", "ready"}));
    button.Owner().SetActive(false);
    // A second load while the button is disabled must leave the record at its two earlier entries.
    ads.FinishLoading();
    EXPECT_EQ(fired.size(), 2u) << "no events while disabled";
}

TEST_F(RewardButtonFixture, ShowingPassesTheManagersCallbacksToTheEvents) {
    ads.ready = true;
    ButtonReward& button = MakeButton();
    // Drops what enabling fired, so the comparison below sees only the events of the show.
    fired.clear();
    button.ShowReward();
    // These are the callbacks the button handed over in ShowReward; calling them by hand plays the
    // part of a video.
    ads.open();
    ads.success();
    ads.close();
    EXPECT_EQ(fired, (std::vector<std::string>{"open", "success", "closed"}));
    fired.clear();
    // Cancel is checked apart from the others, to show that it reaches its own event and no second
    // one.
    ads.cancel();
    EXPECT_EQ(fired, std::vector<std::string>{"cancel"});
}

TEST_F(RewardButtonFixture, WithoutAVideoShowingFiresFailedOpenOnly) {
    ButtonReward& button = MakeButton();
    fired.clear();
    button.ShowReward();
    EXPECT_EQ(fired, std::vector<std::string>{"failed"});
}

TEST_F(RewardButtonFixture, WithoutAManagerItIsNeverReadyAndIgnoresShow) {
    ButtonReward& button = MakeButton(false);
    button.ShowReward();
    // The single entry comes from enabling. ShowReward adds nothing, not even "failed", which a
    // wired button without a video would fire.
    EXPECT_EQ(fired, std::vector<std::string>{"not ready"});
    EXPECT_EQ(ads.showRewardCalls, 0);
}

TEST_F(RewardButtonFixture, EventsOfAVideoThatOutlivedItsButtonGoNowhere) {
    ads.ready = true;
    ButtonReward& button = MakeButton();
    button.ShowReward();
    button.Owner().Destroy();
    // Gives the world a frame to finish the removal before the fake calls callbacks it still
    // holds.
    world.Step();
    fired.clear();
    ads.success();
    ads.close();
    EXPECT_TRUE(fired.empty());
}

TEST(AdsController, HideBannerAsksTheManager) {
    FakeAdsManager ads;
    Packs::AdsManager::AdsController controller;
    controller.HideBanner();  // unwired: nothing to ask
    controller.adsManager = &ads;
    controller.HideBanner();
    // The one call comes from the second HideBanner, after the manager was set.
    EXPECT_EQ(ads.hideBannerCalls, 1);
}

// Both saved integers target the same storage object. The world is declared after the storage, the
// integers and the ads, so it is destroyed first and the helper never outlives what it points to.
struct OfferFixture : ::testing::Test {
    OfferFixture() {
        storage.fileName = "offer.json";
        score.SetName("Score");
        score.sourceData.objTarget = &storage;
        diamonds.SetName("Diamonds");
        diamonds.sourceData.objTarget = &storage;
    }
    // Each call builds a new helper with its own two groups and repoints twoButtons and addBall to
    // them, so later checks look at the newest helper only.
    UiReadyShootHelper& MakeHelper() {
        auto& object = world.Create("Ready");
        object.SetActive(false);
        twoButtons = &world.Create("TwoButtons", &object);
        addBall = &world.Create("AddBall", &object);
        auto& helper = object.AddComponent<UiReadyShootHelper>();
        helper.score = &score;
        helper.adsManager = &ads;
        helper.currentDiamond = &diamonds;
        helper.groupTwoButton = twoButtons;
        helper.groupAddBall = addBall;
        // The limit is exclusive: in the cases below 49 diamonds still show the offer and 50 do
        // not.
        helper.maxDiamondShowAddBallUi = 50;
        object.SetActive(true);
        return helper;
    }
    bool OfferShown() const { return addBall->ActiveSelf() && !twoButtons->ActiveSelf(); }

    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject score;
    Packs::DataManager::SavedDataIntObject diamonds;
    FakeAdsManager ads;
    TestSupport::TestWorld world;
    Platform::SceneObject* twoButtons = nullptr;
    Platform::SceneObject* addBall = nullptr;
};

TEST_F(OfferFixture, TheOfferShowsOnlyWhenEveryConditionHolds) {
    struct Case {
        int score;
        bool videoReady;
        int diamonds;
        bool shown;
    };
    // The first row meets every condition. The others vary one or more values: no video, a score
    // of 1, then 49 and 50 diamonds on either side of the limit. The last row shows that a score
    // below zero still counts as no point made.
    const Case cases[] = {
        {0, true, 10, true},    {0, false, 10, false}, {1, true, 10, false},
        {0, true, 49, true},  {0, true, 50, false},  {-3, true, 0, true},
    };
    for (const Case& c : cases) {
        score.SetValue(c.score);
        diamonds.SetValue(c.diamonds);
        ads.ready = c.videoReady;
        // The values are set before the helper exists, so the result comes from its state on
        // enabling, not from a change it was told about.
        MakeHelper();
        EXPECT_EQ(OfferShown(), c.shown) << "score " << c.score << " ready " << c.videoReady << " diamonds " << c.diamonds;
        // OfferShown is also false when both groups are off or both are on; this check rules those
        // states out.
        EXPECT_NE(addBall->ActiveSelf(), twoButtons->ActiveSelf());
    }
}

TEST_F(OfferFixture, TheFirstPointHidesTheOffer) {
    score.SetValue(0);
    ads.ready = true;
    MakeHelper();
    ASSERT_TRUE(OfferShown());
    // The helper is already active here, so it has to react to the changed value itself, and
    // without a frame step.
    score.SetValue(1);
    EXPECT_FALSE(OfferShown());
}

TEST_F(OfferFixture, AVideoLoadedLaterBringsTheOffer) {
    score.SetValue(0);
    MakeHelper();
    ASSERT_FALSE(OfferShown());
    // No video was ready when the helper was enabled; the finished load alone must switch the
    // groups.
    ads.FinishLoading();
    EXPECT_TRUE(OfferShown());
}

TEST_F(OfferFixture, OnceUsedTheOfferStaysHidden) {
    score.SetValue(0);
    ads.ready = true;
    UiReadyShootHelper& helper = MakeHelper();
    helper.TriggerTurnOffBecauseClicked();
    EXPECT_FALSE(OfferShown());
    // A score of zero and a fresh video would otherwise bring the offer back; having been used
    // outweighs both.
    score.SetValue(0);
    ads.FinishLoading();
    EXPECT_FALSE(OfferShown());
}

}  // namespace
