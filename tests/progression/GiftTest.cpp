// Gift boxes on levels, the gift popup and the diamond reward popup.
#include <gtest/gtest.h>

#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Random.h"
#include "progression/GiftBoxView.h"
#include "progression/GiftMapStore.h"
#include "progression/PopupGetDiamondReward.h"
#include "progression/PopupGiftReceive.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents;
using GiftMapStore::GiftType;
using Popups::PopupGiftReceive::GiftView;
using Popups::PopupGiftReceive::PopupGiftReceive;

namespace {

// Checks the gift chain in its parts: which level index carries which kind of gift, how the box
// shows the looks of that kind, and how the gift popup hands out one prize and closes. The gift
// popup draws its prize among those whose kind matches the one it was opened with, so the prize
// list decides what can be given. The diamond popup works differently: a helper writes the amount
// into a saved value and opens the popup, which adds it to the balance when taken. Both popups
// must give only once however often the take is triggered.
TEST(GiftMapStore, EveryTenthLevelANormalGiftEveryTwentiethASpecialOne) {
    // The index counts from 0, so index 9 is the tenth level and 19 the twentieth, where Special
    // wins over Normal. -1 and -11 are there because adding 1 gives 0 and -10, which a bare
    // remainder test would accept as multiples of ten.
    const std::pair<int, GiftType> cases[] = {
        {0, GiftType::None},    {8, GiftType::None},     {9, GiftType::Normal},  {18, GiftType::None},
        {19, GiftType::Special}, {29, GiftType::Normal}, {39, GiftType::Special}, {-1, GiftType::None},
        {-11, GiftType::None},  {199, GiftType::Special}, {209, GiftType::Normal},
    };
    GiftMapStore::GiftMapStore store;
    for (const auto& [index, gift] : cases) EXPECT_EQ(store.GetGift(index), gift) << index;
}

TEST(GiftBoxView, ShowsOnlyTheLooksOfItsKindHiddenOnesIncluded) {
    TestSupport::TestWorld world;
    auto& boxObject = world.Create("Box");
    auto& box = boxObject.AddComponent<GiftBoxInSelectLevelButton::GiftBoxView>();
    auto& normal = world.Create("Normal", &boxObject);
    normal.AddComponent<GiftBoxInSelectLevelButton::GiftTypeDefine>().giftType = GiftType::Normal;
    auto& holder = world.Create("Holder", &boxObject);
    auto& special = world.Create("Special", &holder);
    special.AddComponent<GiftBoxInSelectLevelButton::GiftTypeDefine>().giftType = GiftType::Special;
    // This look is inactive and one level deeper than the normal one, so the box finds it only by
    // searching inactive objects and grandchildren as well.
    special.SetActive(false);
    box.Hide();
    box.Show(GiftType::Special);
    EXPECT_TRUE(boxObject.ActiveSelf());
    EXPECT_TRUE(special.ActiveSelf());
    EXPECT_FALSE(normal.ActiveSelf());
    box.Show(GiftType::Normal);
    EXPECT_TRUE(normal.ActiveSelf());
    EXPECT_FALSE(special.ActiveSelf());
}

// A popup with one normal and three special prizes, initialised and then hidden, so that Open has
// to bring it up. given records the name of a prize when its callback runs.
struct GiftPopupFixture : ::testing::Test {
    GiftPopupFixture() {
        Platform::Random::Seed(TestSupport::TestWorld::kSeed);
        auto& root = world.Create("PopupGiftReceive");
        popup = &root.AddComponent<PopupGiftReceive>();
        // Short, but it counts: a taken gift is gone after 1 + 0.2 = 1.2 seconds.
        popup->animCloseTime = 0.2f;
        button = &world.Create("Get", &root);
        popup->buttonGet = button;
        auto& box = world.Create("Box", &root);
        popup->giftBoxView = &box.AddComponent<GiftBoxInSelectLevelButton::GiftBoxView>();
        // The normal prize has to stay first, because a later test cuts the list down to its first
        // entry.
        for (const auto& [name, type] : {std::pair{"Normal50", GiftType::Normal}, std::pair{"Special1", GiftType::Special},
                                         std::pair{"Special2", GiftType::Special}, std::pair{"Special3", GiftType::Special}}) {
            auto& prizeObject = world.Create(name, &root);
            auto& prize = prizeObject.AddComponent<GiftView>();
            prize.giftType = type;
            // The name is copied into the callback as a string of its own, since the loop variable
            // is gone by the time a prize is given.
            prize.callBack.Bind([this, n = std::string(name)] { given.push_back(n); });
            popup->giftBoxReceiver.emplace_back(&prize);
        }
        popup->Init();
        root.SetActive(false);
    }
    int ShownPrizes() const {
        int shown = 0;
        for (const auto& prize : popup->giftBoxReceiver) shown += prize->Owner().ActiveSelf();
        return shown;
    }

    TestSupport::TestWorld world;
    PopupGiftReceive* popup = nullptr;
    Platform::SceneObject* button = nullptr;
    std::vector<std::string> given;
};

TEST_F(GiftPopupFixture, TakingASpecialGiftShowsOneRandomSpecialPrizeAndClosesASecondLater) {
    EXPECT_TRUE(given.empty());  // Init hides the prizes without giving them
    popup->Open(GiftType::Special);
    EXPECT_TRUE(popup->Showing());
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(popup->giftBoxView->Owner().ActiveSelf());
    EXPECT_EQ(ShownPrizes(), 0);
    popup->GetGift();
    ASSERT_EQ(given.size(), 1u);
    // rfind with start position 0 tests for a prefix; which of the three special prizes comes up
    // is left to chance.
    EXPECT_EQ(given[0].rfind("Special", 0), 0u);
    EXPECT_EQ(ShownPrizes(), 1);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(popup->giftBoxView->Owner().ActiveSelf());
    // 0.9 seconds is inside the one-second wait. Another 0.4 makes 1.3, past the 1.2 at which the
    // close animation ends.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(popup->Showing());
    world.StepSeconds(0.4f);  // one second, then the close animation
    EXPECT_FALSE(popup->Showing());
}

TEST_F(GiftPopupFixture, ASecondTakeGivesNothingMoreAndCloses) {
    popup->Open(GiftType::Normal);
    popup->TriggerReceiveGift();
    popup->TriggerReceiveGift();
    EXPECT_EQ(given, std::vector<std::string>{"Normal50"});
    // No time has passed here, so the second take starts the closing itself instead of waiting out
    // the second.
    EXPECT_TRUE(popup->Closing());
}

TEST_F(GiftPopupFixture, SpecialPrizesAreDrawnAtRandom) {
    std::set<std::string> seen;
    // Thirty even draws miss a given prize with a chance of (2/3)^30, about 5 in a million, and
    // the fixed seed makes the run repeatable. The popup is reopened without stepping the world,
    // so Open must also work while the previous gift is still on display.
    for (int i = 0; i < 30; ++i) {
        given.clear();
        popup->Open(GiftType::Special);
        popup->TriggerReceiveGift();
        ASSERT_EQ(given.size(), 1u);
        seen.insert(given[0]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Special1", "Special2", "Special3"}));
}

TEST_F(GiftPopupFixture, AGiftWithoutAPrizeOfItsKindClosesAtOnce) {
    popup->giftBoxReceiver.resize(1);  // the normal prize only
    popup->Open(GiftType::Special);
    popup->GetGift();
    EXPECT_TRUE(given.empty());
    EXPECT_TRUE(popup->Closing());
    popup->Open(GiftType::None);
    // 0.3 seconds outlasts the 0.2 of the close animation, so None is tried once on a closing
    // popup and once after the closing.
    world.StepSeconds(0.3f);
    popup->Open(GiftType::None);
    popup->TriggerReceiveGift();
    EXPECT_TRUE(given.empty());
}

// Balance and offered amount are two values under separate keys in one storage. The helper and the
// popup share only the offer: the helper writes it, then its callback opens the popup.
struct DiamondRewardFixture : ::testing::Test {
    DiamondRewardFixture() {
        storage.fileName = "save.json";
        for (auto* value : {&diamonds, &offer}) value->sourceData.objTarget = &storage;
        diamonds.dataKey = "diamonds";
        offer.dataKey = "diamond_in_popup";
        diamonds.SetValue(100);
        auto& root = world.Create("PopupGetDiamondReward");
        popup = &root.AddComponent<Popups::PopupGetDiamondReward::PopupGetDiamondReward>();
        popup->currentDiamond = &diamonds;
        popup->diamondInPopupGetDiamond = &offer;
        popup->actionSetString.Bind([this](const std::string& text) { shown = text; });
        root.SetActive(false);
        helper.diamondInPopup = &offer;
        helper.actionShowPopup.Bind([this] { popup->Open(); });
    }
    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject diamonds, offer;
    Popups::PopupGetDiamondReward::PopupGetDiamondReward* popup = nullptr;
    Popups::PopupGetDiamondReward::DiamondRewardReceiveHelper::DiamondRewardReceiveHelper helper;
    std::string shown;
};

TEST_F(DiamondRewardFixture, TheAmountIsShownAndAddedOnceWhenTaken) {
    int writes = 0;
    const auto written = diamonds.SubscribeOnDataChanged([&](int) { ++writes; });
    // The second number, 40, is the diamond amount that travels to the popup. Opening only shows
    // it; the balance stays at 100 until it is taken.
    helper.TriggerReceiveDiamond(RewardProgressView::RewardData{500, 40});
    EXPECT_TRUE(popup->Showing());
    EXPECT_EQ(shown, "40");
    EXPECT_EQ(diamonds.Value(), 100);
    popup->TriggerGetDiamond();
    popup->TriggerGetDiamond();
    EXPECT_EQ(diamonds.Value(), 140);
    // The write count catches what the balance alone could hide, such as a second take that adds
    // 0. The result is 100 + 40 = 140 in a single write.
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(popup->Showing());
}

}  // namespace
