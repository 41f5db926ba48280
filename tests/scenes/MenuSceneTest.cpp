// The menu scene as a new player meets it, with scripted pointer input: the daily bonus paid once
// and shown (also after a start that went straight back into a game), the level list (recycled,
// opened at the level to play, locks and stars), starting a level, the one resume at start-up,
// Escape's quit question, rating through the browser, sharing, the banner kept clear of the menu,
// and a gift level's gift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/device/LinkOpener.h"
#include "platform/input/Input.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "data/IDataStorage.h"
#include "data/SavedRecord.h"
#include "progression/DailyBonusManager.h"
#include "progression/PopupGetDiamondReward.h"
#include "progression/PopupGiftReceive.h"
#include "screens/LevelItemUi.h"
#include "screens/LevelsManager.h"
#include "screens/MenuPopups.h"
#include "support/GameRun.h"
#include "ui/LazyLoadView.h"

using namespace BrickVolley;
using namespace Tolvaris::GameComponents;
using Platform::SceneObject;
using TestSupport::GameRun;

namespace {

// The menu's level list.
Packs::LazyLoadView::LazyLoadView& List(GameRun& r) { return *r.Find<Packs::LazyLoadView::LazyLoadView>(); }

// The list's item of a level while it is made; null otherwise.
LevelItemUi* Item(GameRun& r, int level) {
    const auto& shown = List(r).ShowingItems();
    // A level scrolled out of the list is not in the map, and the cast gives null for an item of
    // another type, so a null from here can mean either of the two.
    auto it = shown.find(level);
    return it == shown.end() ? nullptr : dynamic_cast<LevelItemUi*>(it->second);
}

// Results for the levels up to upTo, with one to three stars.
void PassLevels(GameRun& r, int upTo) {
    // Levels count from zero and upTo is included: PassLevels(r, 2) saves levels 0, 1 and 2 with
    // one, two and three stars, which makes level 3 the next to play.
    for (int i = 0; i <= upTo; ++i) r.assets.Game().levelResults->SaveResult(MapResultSavedObject::LevelResult(1 + i % 3, 100, i));
}

struct MenuScene : TestSupport::GameRunTest {
    // Each start is a new program run: the resume at start-up is armed again.
    GameRun& Start(const std::string& scene = "Main") {
        // The call is static, so what it resets outlives a single run. It has to come before the
        // scene opens, because the menu decides about resuming while it starts.
        LevelsManager::RearmAutoPlay();
        return GameRunTest::Start(scene);
    }
    Packs::Popup::Popup* Daily() {
        // Looked up through run on each call, so it is the popup of the run that started last and
        // not of one the test opened earlier.
        SceneObject* object = run->FindPath("PopupManager/PopupDailyBonus");
        return object ? object->GetComponent<Packs::Popup::Popup>() : nullptr;
    }
};

TEST_F(MenuScene, TheFirstStartPaysTheDailyBonusOnceAndShowsIt) {
    GameRun& first = Start();
    EXPECT_EQ(first.Diamonds(), 300);
    ASSERT_NE(Daily(), nullptr);
    EXPECT_TRUE(Daily()->Showing());
    first.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
    // Thirty frames are half a second of game time, enough for a closing popup to be gone before
    // its state is read.
    first.Step(30);
    EXPECT_FALSE(Daily()->Showing());

    GameRun& second = Start();  // the same day
    // A second payment on the same day would show here as 600, which is what the balance reads
    // when a new day does come.
    EXPECT_EQ(second.Diamonds(), 300);
    EXPECT_FALSE(Daily()->Showing());
}

TEST_F(MenuScene, TheListMakesOnlyTheVisibleLevelsAndScrollsThroughAllOfThem) {
    GameRun& r = Start();
    const int total = r.assets.Maps().MapCount();
    // The bounds below need a long list to mean anything: with fewer than 45 levels, a list that
    // made an item for each of them would pass as well.
    ASSERT_GT(total, 100);
    const size_t shown = List(r).ShowingItems().size();
    EXPECT_GT(shown, 5u);
    EXPECT_LT(shown, 45u);
    auto* scroll = r.Find<Platform::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    for (int step = 0; step <= 20; ++step) {  // from the top to the bottom
        // Position 1 is the top and 0 the bottom: step 0 gives 1, step 10 gives 0.5 and step 20
        // gives 0. The size is checked at each stop, because items that were made but not let go
        // again would add up on the way down.
        scroll->SetVerticalNormalizedPosition(1 - step / 20.0f);
        r.Step();
        EXPECT_LT(List(r).ShowingItems().size(), 45u);
    }
    // The map is ordered by level, so its last key is the highest level made. Levels count from
    // zero, hence total - 1.
    EXPECT_EQ(List(r).ShowingItems().rbegin()->first, total - 1);
    EXPECT_NE(Item(r, total - 1), nullptr);
}

TEST_F(MenuScene, EachModesBestLiesUnderItsButtonClearOfTheOthers) {
    GameRun& first = Start();
    first.assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("BestScore")->SetValue(1075);
    first.assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("Ball100BestScore")->SetValue(850);
    GameRun& r = Start();  // the bests as saved at the last quit
    const auto rectOf = [&r](const std::string& path) {
        SceneObject* object = r.FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        // A missing path is reported by name and then stands as an empty rectangle, so the rest of
        // the test still runs instead of following a null.
        return object ? object->GetComponent<Platform::RectTransform>()->CanvasRect() : Platform::Rect{};
    };
    const auto overlap = [](const Platform::Rect& a, const Platform::Rect& b) {
        // The comparisons are strict, so rectangles that only touch do not overlap: one from y 0
        // to 40 and one from y 40 to 80 give 40 < 40, which is false.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    std::vector<std::pair<std::string, Platform::Rect>> bests;
    SceneObject* column = r.FindPath("Column");
    ASSERT_NE(column, nullptr);
    for (size_t i = 0; i < column->ChildCount(); ++i) {
        SceneObject& child = column->Child(i);
        const auto* text = child.GetComponent<Platform::Text>();
        // With position 0, rfind can match only at the very start, which makes it a prefix test.
        // The children's order decides which best comes first, and the checks below take the first
        // as the endless mode's.
        if (text && text->Content().rfind("Best: ", 0) == 0)
            bests.emplace_back(text->Content(), child.GetComponent<Platform::RectTransform>()->CanvasRect());
    }
    ASSERT_EQ(bests.size(), 2u);
    // The two scores lie on either side of a thousand, so the comma must appear in 1,075 and stay
    // out of 850.
    EXPECT_EQ(bests[0].first, "Best: 1,075");
    EXPECT_EQ(bests[1].first, "Best: 850");
    const Platform::Rect endless = rectOf("Column/Endless"), hundred = rectOf("Column/Ball100");
    // The y axis points up: the label's upper edge, y plus height, may reach the button's lower
    // edge with one unit of slack, but not climb over it.
    EXPECT_LT(bests[0].second.y + bests[0].second.height, endless.y + 1) << "under ENDLESS";
    EXPECT_LT(bests[1].second.y + bests[1].second.height, hundred.y + 1) << "under 100 BALLS";
    for (const auto& [content, rect] : bests) {
        for (const char* button : {"Column/Endless", "Column/Ball100", "Column/Progression/Missions", "Column/Progression/Shop"})
            EXPECT_FALSE(overlap(rect, rectOf(button))) << content << " over " << button;
    }
}

TEST_F(MenuScene, LevelsShowTheirLookAndOnlyAPlayableOneStarts) {
    {
        GameRun& setup = Start();
        // Levels 0 to 2 passed make 3 the current one, leave 4 locked and 9 a gift box still out
        // of reach. These are the items looked at below.
        PassLevels(setup, 2);
    }
    GameRun& r = Start();
    ASSERT_NE(Item(r, 0), nullptr);
    EXPECT_TRUE(Item(r, 0)->passedGroup->ActiveSelf());
    ASSERT_NE(Item(r, 3), nullptr);
    EXPECT_TRUE(Item(r, 3)->currentGroup->ActiveSelf());
    ASSERT_NE(Item(r, 9), nullptr);
    EXPECT_TRUE(Item(r, 9)->giftBoxView->Owner().ActiveSelf());
    EXPECT_TRUE(Item(r, 4)->inactiveGroup->ActiveSelf());
    // The refused clicks come first. The click on level 3 leaves the menu and takes the list with
    // it, so nothing in the list could be clicked after that.
    r.ClickAt(Item(r, 4)->Owner());
    EXPECT_EQ(r.Scene(), "Main");
    r.ClickAt(Item(r, 9)->Owner());
    EXPECT_EQ(r.Scene(), "Main") << "a gift box far ahead is no shortcut";
    r.ClickAt(Item(r, 3)->Owner());
    EXPECT_EQ(r.Scene(), "NormalGamePlay");
    EXPECT_EQ(r.assets.Game().levelIndex->Value(), 3);
}

TEST_F(MenuScene, AGameLeftRunningResumesOnceAtStartUp) {
    {
        GameRun& first = Start();
        // The bonus popup lies over the menu, so it is collected and given time to go before Play
        // is clicked.
        first.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
        first.Step(30);
        first.Click("Column/Play");
        ASSERT_EQ(first.Scene(), "NormalGamePlay");
        first.Step(10);
        // The stage is saved at the first ready-to-shoot, so a game counts as running although no
        // ball was fired. Index 0 is the first level; -1 would mean that no game is running.
        ASSERT_EQ(first.assets.Game().savedGameStage->Value()->levelIndex, 0);
    }  // closed in the middle of the level
    GameRun& again = Start();
    EXPECT_EQ(again.Scene(), "NormalGamePlay");
    // The saved game is still there on this way back to the menu, so nothing but the once-per-run
    // rule keeps the menu from starting it again.
    again.screens.SceneLoader().LoadMenuScene();
    again.Step(3);
    EXPECT_EQ(again.Scene(), "Main") << "only once per run";
}

// The day's first start goes straight back into a game left running: the bonus waits for the next
// menu, where it is paid and shown, instead of being paid unseen on the way through.
TEST_F(MenuScene, TheBonusOfAStartThatResumesAGameIsPaidAndShownAtTheNextMenu) {
    {
        GameRun& first = Start();
        first.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
        first.Step(30);
        ASSERT_EQ(first.Diamonds(), 300);
        first.Click("Column/Play");
        ASSERT_EQ(first.Scene(), "NormalGamePlay");
        first.Step(10);
        ASSERT_EQ(first.assets.Game().savedGameStage->Value()->levelIndex, 0);
        // As if that was yesterday.
        auto* storage = dynamic_cast<Packs::DataManager::IDataStorage*>(
            first.assets.Registry().Find<Platform::Object>("GameDataStorage"));
        ASSERT_NE(storage, nullptr);
        auto days = storage->GetData<std::shared_ptr<Packs::DataManager::SavedStringSet>>(
            DailyBonus::DailyBonusManager::kPaidDaysKey, nullptr);
        ASSERT_NE(days, nullptr);
        // The set is changed in place through the shared pointer and needs no SetData, unlike the
        // plain string of the last checked day. Both records are moved back together, so that they
        // agree on the day.
        days->values = {"01/01/2020"};
        storage->SetData(DailyBonus::DailyBonusManager::kLastCheckedDayKey, std::string("01/01/2020"));
    }  // closed in the middle of the level
    GameRun& again = Start();
    ASSERT_EQ(again.Scene(), "NormalGamePlay");
    again.Step(30);
    EXPECT_EQ(again.Diamonds(), 300) << "nothing paid unseen";
    again.screens.SceneLoader().LoadMenuScene();
    again.Step(3);
    ASSERT_EQ(again.Scene(), "Main");
    // The 300 kept from the first run and the 300 paid now.
    EXPECT_EQ(again.Diamonds(), 600);
    ASSERT_NE(Daily(), nullptr);
    EXPECT_TRUE(Daily()->Showing());
    bool amountShown = false;
    for (Platform::Text* text : Daily()->Owner().GetComponentsInChildren<Platform::Text>(false))
        amountShown = amountShown || text->Content() == "+300";
    EXPECT_TRUE(amountShown);
}

TEST_F(MenuScene, EscapeAsksToQuitAndClosesThePopupOnTop) {
    GameRun& r = Start();
    r.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
    r.Step(30);
    // The key is scripted for the coming frame, so the steps after it must reach at least that
    // far. The second press gets thirty frames, for the popup to close.
    r.script.Press(Platform::Time::FrameCount() + 1, Platform::Key::Escape);
    r.Step(3);
    EXPECT_TRUE(r.Showing<Popups::PopupQuitGame::PopupQuitGame>());
    r.script.Press(Platform::Time::FrameCount() + 1, Platform::Key::Escape);
    r.Step(30);
    EXPECT_FALSE(r.Showing<Popups::PopupQuitGame::PopupQuitGame>());
    // Escape on the quit question means staying: it closes the question and does not count as a
    // yes.
    EXPECT_FALSE(Platform::Application::IsQuitRequested());
}

TEST_F(MenuScene, RatingFromTheSettingsOpensTheStorePageInTheBrowser) {
    GameRun& r = Start();
    std::vector<std::string> opened;
    Platform::LinkOpener::SetOpener([&opened](const std::string& link) {
        opened.push_back(link);
        return 0;
    });
    r.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
    r.Step(30);
    r.Click("Column/ButtonRow/SettingsSlot/Settings");
    r.Step(30);
    r.Click("PopupManager/PopupSetting/Panel/Content/Rate");
    r.Step(30);
    ASSERT_TRUE(r.Showing<Popups::PopupRate::PopupRate>());
    r.Click("PopupManager/PopupRate/Panel/Buttons/RateNow");
    r.Step(30);
    // The opener is set for the whole process and refers to this test's own list, so an empty one
    // replaces it before the list goes out of scope.
    Platform::LinkOpener::SetOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{r.screens.Services().Rate().GetLink()});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://")) << opened[0];
    EXPECT_TRUE(opened[0].ends_with("&referrer=utm_source=in_app_share")) << opened[0];
    EXPECT_FALSE(r.Showing<Popups::PopupRate::PopupRate>());
}

TEST_F(MenuScene, SharingCopiesTheLinkAndTellsThePlayer) {
    GameRun& r = Start();
    std::vector<std::string> toasts;
    // Declared after the list it fills, the connection is destroyed first, so no toast can reach a
    // list that is already gone.
    const Platform::ScopedConnection told =
        Platform::Connect(r.screens.Ui().Toasts().EventShowToast, [&toasts](const std::string& text) { toasts.push_back(text); });
    r.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
    r.Step(30);
    r.Click("Column/ButtonRow/ShareSlot/Share");
    EXPECT_EQ(toasts, std::vector<std::string>{r.screens.Ui().Texts().Text("share.done")});
}

TEST_F(MenuScene, TheMenuStandsOnTheBannerSoItsButtonsStayClear) {
    // Made by hand instead of through Start, because the load time and the device services have to
    // be set between making the run and opening its scene.
    run = std::make_unique<GameRun>(data.Path());
    ServiceAssets& services = run->screens.Services();
    services.AdsService().Settings().loadSeconds = 0;
    services.AllowDeviceServices(true);
    run->Open();
    // The banner is asked for a second after start; its answer comes from the ads thread.
    run->StepUntil([&services] { return services.Ads().BannerShowing(); }, 20);
    ASSERT_TRUE(services.Ads().BannerShowing());
    run->Step(5);
    const float banner = run->FindPath("BannerArea")->GetComponent<Platform::RectTransform>()->GetRect().height;
    EXPECT_GT(banner, 100) << "a banner about 8 % of the screen high";
    // The lower edge of the menu column is raised by exactly the banner's height. A smaller offset
    // would put buttons under the banner, a larger one would waste room.
    EXPECT_FLOAT_EQ(run->FindPath("Column")->GetComponent<Platform::RectTransform>()->OffsetMin().y, banner);
}

TEST_F(MenuScene, WinningTheTenthLevelOpensTheGiftWhichPays) {
    {
        GameRun& setup = Start();
        PassLevels(setup, 8);
        // Index 9 is the tenth level, and levels 0 to 8 are passed before it. The next start opens
        // the play scene directly, so the level has to be chosen here.
        setup.assets.Game().levelIndex->SetValue(9);
    }
    GameRun& r = Start("NormalGamePlay");
    const int before = r.Diamonds();
    // One block with a single point of health stands in column 4, the middle of nine, right above
    // the cannon. At 0.5 the shot goes straight up, so the first hit wins the level.
    r.Restart({{4, 0, 1, 1}}, 9);
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    // The number of frames is bounded, so a gift that never opens ends in the failed check below
    // and not in an endless loop.
    for (int i = 0; i < 3000 && !r.Showing<Popups::PopupGiftReceive::PopupGiftReceive>(); ++i) r.Step();
    ASSERT_TRUE(r.Showing<Popups::PopupGiftReceive::PopupGiftReceive>());
    r.Click("PopupManager/PopupGiftReceive/Panel/Buttons/Open");
    r.Step(10);
    ASSERT_TRUE(r.Showing<Popups::PopupGetDiamondReward::PopupGetDiamondReward>());
    r.Click("PopupManager/PopupGetDiamondReward/Panel/Buttons/Take");
    // The prize is one of several amounts, so it is measured as the change of the balance since
    // before the level.
    const int prize = r.Diamonds() - before;
    EXPECT_TRUE(prize == 40 || prize == 60 || prize == 80) << prize;
}

}  // namespace
