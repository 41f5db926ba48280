// The menu scene as a new player meets it, with scripted pointer input: the daily bonus paid once
// and shown, the level list (recycled, opened at the level to play, locks and stars), starting a
// level, the one resume at start-up, Escape's quit question, rating through the browser, sharing,
// the banner kept clear of the menu, and a gift level's gift.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/io/Prefs.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiLayoutSystem.h"
#include "platform/widgets/UiTree.h"
#include "play/GameView.h"
#include "progression/PopupGetDiamondReward.h"
#include "progression/PopupGiftReceive.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneCatalog.h"
#include "scenes/ScreenAssets.h"
#include "screens/LevelItemUi.h"
#include "screens/LevelsManager.h"
#include "screens/MenuPopups.h"
#include "support/TestWorld.h"
#include "ui/LazyLoadView.h"

using namespace BrickVolley;
using namespace Tolvaris::GameComponents;
using Platform::SceneObject;
using Platform::Vector2;

namespace {

// One start of the game on a data folder: assets, engine and systems as the game runner makes them.
class GameRun {
public:
    // Prepares the process-wide state and registers the scenes but loads none, so a test can still
    // change services or settings before Open.
    explicit GameRun(const std::filesystem::path& data) : assets(GameAssets::DefaultFolder()), screens(UiStyle::Shipped()) {
        Platform::Screen::SetSize(540, 960);
        Platform::Time::SetFixedFrameTime(Platform::Time::kDefaultFixedFrameTime);
        Platform::Time::Reset();
        Platform::Time::SetTimeScale(1);
        Platform::Random::Seed(TestSupport::TestWorld::kSeed);
        Platform::Input::Reset();
        Platform::Application::SetHeadless(true);
        Platform::Application::SetPersistentDataPath(data);
        Platform::Prefs::Open(data);
        // The call is static, so what it resets outlives a GameRun. Without it a second run in the
        // same process would count as the same start, and the resume at start-up would depend on
        // the tests that ran before.
        LevelsManager::RearmAutoPlay();  // a new program run
        engine = std::make_unique<Platform::Engine>();
        input.AddSource(script);
        engine->AddSystem(input);
        engine->AddSystem(physics);
        engine->AddSystem(layout);
        RegisterScenes(*engine, assets, screens);
    }
    ~GameRun() {
        // Quit listeners are called while the engine and its scenes still exist. Tests that start
        // twice rely on this: what the first run set is saved here and read by the next run on the
        // same folder.
        Platform::Application::OnQuit().Invoke();
        // Must come before the members are destroyed: the systems are declared below the engine
        // and would otherwise go first.
        engine.reset();
        Platform::Prefs::Close();
        Platform::Input::Reset();
        Platform::Time::SetTimeScale(1);
    }
    // The three frames are enough for a scene to hand over to another one, so the active scene
    // afterwards need not be the one asked for. The resume test opens Main and ends up in
    // NormalGamePlay.
    void Open(const std::string& scene = "Main") {
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        Step(3);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->RunFrame(Platform::Time::kDefaultFixedFrameTime);
    }
    template <class T>
    T* Find() {
        return engine->FindObjectOfType<T>();
    }
    const std::string& Scene() { return engine->ActiveScene().Name(); }
    // The path starts below Canvas: "Column/Play" is split at 6 into "Column" and "Play". A
    // missing name gives null, while a hidden object is still found, so finding a popup does not
    // mean that it shows.
    SceneObject* FindPath(const std::string& path) {
        SceneObject* at = engine->ActiveScene().FindRoot("Canvas");
        size_t start = 0;
        while (at) {
            const size_t slash = path.find('/', start);
            at = at->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    // The click is set for the next frame and three frames are run, so its first effects, a scene
    // change included, are in place when this returns.
    void ClickAt(const SceneObject& object) {
        const auto at = Platform::UiTree::ScreenCenter(object);
        ASSERT_TRUE(at) << object.Name();
        script.Click(Platform::Time::FrameCount() + 1, *at);
        Step(3);
    }
    void Click(const std::string& path) {
        SceneObject* object = FindPath(path);
        ASSERT_NE(object, nullptr) << path;
        ClickAt(*object);
    }
    // False also when no such popup exists yet, so it can be polled before the popup is first
    // opened.
    template <class T>
    bool Showing() {
        T* popup = Find<T>();
        return popup && popup->Showing();
    }
    int Diamonds() { return assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("Diamonds")->Value(); }
    // Dereferences without a check, so it may only be used while a scene with the level list is
    // open.
    Packs::LazyLoadView::LazyLoadView& List() { return *Find<Packs::LazyLoadView::LazyLoadView>(); }
    // Levels count from 0. The list holds only the items around the visible part, so null means
    // that the level is not shown at the moment, not that it does not exist.
    LevelItemUi* Item(int level) {
        const auto& shown = List().ShowingItems();
        auto it = shown.find(level);
        return it == shown.end() ? nullptr : dynamic_cast<LevelItemUi*>(it->second);
    }
    // upTo is included: PassLevels(2) saves results for levels 0, 1 and 2, which leaves 3 as the
    // level to play. The first value of each result cycles through 1, 2, 3.
    void PassLevels(int upTo) {
        for (int i = 0; i <= upTo; ++i) assets.Game().levelResults->SaveResult(MapResultSavedObject::LevelResult(1 + i % 3, 100, i));
    }

    GameAssets assets;
    ScreenAssets screens;
    std::unique_ptr<Platform::Engine> engine;
    Platform::ScriptedInput script;
    Platform::InputSystem input;
    Platform::PhysicsSystem physics;
    Platform::UiLayoutSystem layout;
};

// The data folder belongs to the fixture and the run is replaced by each Start, so starting twice
// in one test is the same player coming back.
struct MenuScene : ::testing::Test {
    void SetUp() override { Platform::Log::SetEnabled(false); }
    void TearDown() override {
        run.reset();
        Platform::Log::SetEnabled(true);
    }
    GameRun& Start(const std::string& scene = "Main") {
        // The old run has to end before the new one is built. Otherwise its destructor would run
        // after the new constructor and close the Prefs and reset the input that the new run had
        // just set up. References to the earlier run are invalid from here on.
        run.reset();
        run = std::make_unique<GameRun>(data.Path());
        run->Open(scene);
        return *run;
    }
    // Looks in the current run, so after a second Start it answers for the second one. Null when
    // the scene has no such popup.
    Packs::Popup::Popup* Daily() {
        SceneObject* object = run->FindPath("PopupManager/PopupDailyBonus");
        return object ? object->GetComponent<Packs::Popup::Popup>() : nullptr;
    }

    TestSupport::TempFolder data;
    std::unique_ptr<GameRun> run;
};

TEST_F(MenuScene, TheFirstStartPaysTheDailyBonusOnceAndShowsIt) {
    GameRun& first = Start();
    // The diamonds are there before Collect is clicked, so the button only closes the notice.
    EXPECT_EQ(first.Diamonds(), 300);
    ASSERT_NE(Daily(), nullptr);
    EXPECT_TRUE(Daily()->Showing());
    first.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
    first.Step(30);
    EXPECT_FALSE(Daily()->Showing());

    GameRun& second = Start();  // the same day
    EXPECT_EQ(second.Diamonds(), 300);
    EXPECT_FALSE(Daily()->Showing());
}

TEST_F(MenuScene, TheListMakesOnlyTheVisibleLevelsAndScrollsThroughAllOfThem) {
    GameRun& r = Start();
    const int total = r.assets.Maps().MapCount();
    ASSERT_GT(total, 100);
    const size_t shown = r.List().ShowingItems().size();
    // The bounds are loose on purpose: with over 100 levels in total, fewer than 45 items show
    // that the list does not make one for each level, whatever the exact number in view.
    EXPECT_GT(shown, 5u);
    EXPECT_LT(shown, 45u);
    auto* scroll = r.Find<Platform::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    for (int step = 0; step <= 20; ++step) {  // from the top to the bottom
        // 1 is the top and 0 the bottom, so the 21 steps go 1, 0.95, 0.9 and so on down to 0, and
        // the count is checked at each stop.
        scroll->SetVerticalNormalizedPosition(1 - step / 20.0f);
        r.Step();
        EXPECT_LT(r.List().ShowingItems().size(), 45u);
    }
    // The last key is the highest level shown; as levels count from 0, that is total - 1 at the
    // bottom.
    EXPECT_EQ(r.List().ShowingItems().rbegin()->first, total - 1);
    EXPECT_NE(r.Item(total - 1), nullptr);
}

TEST_F(MenuScene, EachModesBestLiesUnderItsButtonClearOfTheOthers) {
    GameRun& first = Start();
    first.assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("BestScore")->SetValue(1075);
    first.assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("Ball100BestScore")->SetValue(850);
    GameRun& r = Start();  // the bests as saved at the last quit
    // A missing object is recorded as a failure and gives an empty rectangle, because a lambda
    // that returns a value cannot use the fatal ASSERT macros.
    const auto rectOf = [&r](const std::string& path) {
        SceneObject* object = r.FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<Platform::RectTransform>()->CanvasRect() : Platform::Rect{};
    };
    // The comparisons are strict, so rectangles that only touch do not overlap: with one from 0 to
    // 10 and the next starting at 10, 10 < 10 is false.
    const auto overlap = [](const Platform::Rect& a, const Platform::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    std::vector<std::pair<std::string, Platform::Rect>> bests;
    SceneObject* column = r.FindPath("Column");
    ASSERT_NE(column, nullptr);
    for (size_t i = 0; i < column->ChildCount(); ++i) {
        SceneObject& child = column->Child(i);
        const auto* text = child.GetComponent<Platform::Text>();
        // rfind with position 0 can match only at the very start, so this picks the direct
        // children whose text begins with "Best: ".
        if (text && text->Content().rfind("Best: ", 0) == 0)
            bests.emplace_back(text->Content(), child.GetComponent<Platform::RectTransform>()->CanvasRect());
    }
    ASSERT_EQ(bests.size(), 2u);
    EXPECT_EQ(bests[0].first, "Best: 1075");
    EXPECT_EQ(bests[1].first, "Best: 850");
    const Platform::Rect endless = rectOf("Column/Endless"), hundred = rectOf("Column/Ball100");
    // y grows upwards here, so the top edge of the text, y + height, must not lie above the bottom
    // edge of its button; the 1 leaves room for rounding.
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
        // Levels 0 to 2 are passed, so below 3 is the current level, 4 is still locked and 9 shows
        // its gift box.
        setup.PassLevels(2);
    }
    // A second start on the same day does not show the daily bonus again, so nothing has to be
    // closed before the items are clicked.
    GameRun& r = Start();
    ASSERT_NE(r.Item(0), nullptr);
    EXPECT_TRUE(r.Item(0)->passedGroup->ActiveSelf());
    ASSERT_NE(r.Item(3), nullptr);
    EXPECT_TRUE(r.Item(3)->currentGroup->ActiveSelf());
    ASSERT_NE(r.Item(9), nullptr);
    EXPECT_TRUE(r.Item(9)->giftBoxView->Owner().ActiveSelf());
    EXPECT_TRUE(r.Item(4)->inactiveGroup->ActiveSelf());
    r.ClickAt(r.Item(4)->Owner());
    EXPECT_EQ(r.Scene(), "Main");
    r.ClickAt(r.Item(9)->Owner());
    EXPECT_EQ(r.Scene(), "Main") << "a gift box far ahead is no shortcut";
    r.ClickAt(r.Item(3)->Owner());
    EXPECT_EQ(r.Scene(), "NormalGamePlay");
    EXPECT_EQ(r.assets.Game().levelIndex->Value(), 3);
}

TEST_F(MenuScene, AGameLeftRunningResumesOnceAtStartUp) {
    {
        GameRun& first = Start();
        first.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
        first.Step(30);
        first.Click("Column/Play");
        ASSERT_EQ(first.Scene(), "NormalGamePlay");
        first.Step(10);
        // Makes sure that a stage of level 0 was really stored; without it the second start would
        // have nothing to resume.
        ASSERT_EQ(first.assets.Game().savedGameStage->Value()->levelIndex, 0);
    }  // closed in the middle of the level
    GameRun& again = Start();
    EXPECT_EQ(again.Scene(), "NormalGamePlay");
    // Going back to the menu loads Main a second time in the same run, and this time it must stay
    // there.
    again.screens.SceneLoader().LoadMenuScene();
    again.Step(3);
    EXPECT_EQ(again.Scene(), "Main") << "only once per run";
}

TEST_F(MenuScene, EscapeAsksToQuitAndClosesThePopupOnTop) {
    GameRun& r = Start();
    // The daily bonus has to be closed first, or it would be the popup on top that Escape closes.
    r.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
    r.Step(30);
    r.script.Press(Platform::Time::FrameCount() + 1, Platform::Key::Escape);
    r.Step(3);
    EXPECT_TRUE(r.Showing<Popups::PopupQuitGame::PopupQuitGame>());
    r.script.Press(Platform::Time::FrameCount() + 1, Platform::Key::Escape);
    r.Step(30);
    EXPECT_FALSE(r.Showing<Popups::PopupQuitGame::PopupQuitGame>());
    EXPECT_FALSE(Platform::Application::IsQuitRequested());
}

TEST_F(MenuScene, RatingFromTheSettingsOpensTheStorePageInTheBrowser) {
    GameRun& r = Start();
    std::vector<std::string> opened;
    // Takes the place of the browser: links are collected in the local list and nothing is opened.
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
    // Removed once the clicks are done, as the opener holds a reference to the local list.
    Platform::LinkOpener::SetOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{r.screens.Services().Rate().GetLink()});
    // The comparison above does not stop the test when it fails, so this one guards the access to
    // the first entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://")) << opened[0];
    EXPECT_TRUE(opened[0].ends_with("&referrer=utm_source=in_app_share")) << opened[0];
    EXPECT_FALSE(r.Showing<Popups::PopupRate::PopupRate>());
}

TEST_F(MenuScene, SharingCopiesTheLinkAndTellsThePlayer) {
    GameRun& r = Start();
    std::vector<std::string> toasts;
    // Declared after the list it writes to, so the connection is cut before the list is destroyed.
    const Platform::ScopedConnection told =
        Platform::Connect(r.screens.Ui().Toasts().EventShowToast, [&toasts](const std::string& text) { toasts.push_back(text); });
    r.Click("PopupManager/PopupDailyBonus/Panel/Buttons/Collect");
    r.Step(30);
    r.Click("Column/ButtonRow/ShareSlot/Share");
    EXPECT_EQ(toasts, std::vector<std::string>{r.screens.Ui().Texts().Text("share.done")});
}

TEST_F(MenuScene, TheMenuStandsOnTheBannerSoItsButtonsStayClear) {
    // Built by hand and not with Start, because the ad settings must be in place before the scene
    // opens.
    run = std::make_unique<GameRun>(data.Path());
    ServiceAssets& services = run->screens.Services();
    services.AdsService().Settings().loadSeconds = 0;
    services.AllowDeviceServices(true);
    run->Open();
    // The banner is asked for a second after start; its answer comes from the ads thread.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!services.Ads().BannerShowing() && std::chrono::steady_clock::now() < until) {
        run->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(services.Ads().BannerShowing());
    run->Step(5);
    const float banner = run->FindPath("BannerArea")->GetComponent<Platform::RectTransform>()->GetRect().height;
    EXPECT_GT(banner, 100) << "a banner about 8 % of the screen high";
    // Compared with the measured height and not with a fixed number, so the column must start
    // exactly where the banner area ends.
    EXPECT_FLOAT_EQ(run->FindPath("Column")->GetComponent<Platform::RectTransform>()->OffsetMin().y, banner);
}

TEST_F(MenuScene, WinningTheTenthLevelOpensTheGiftWhichPays) {
    {
        GameRun& setup = Start();
        // Passes levels 0 to 8, the first nine, so index 9 is the tenth level. Both are saved when
        // the next Start ends this run.
        setup.PassLevels(8);
        setup.assets.Game().levelIndex->SetValue(9);
    }
    GameRun& r = Start("NormalGamePlay");
    const int before = r.Diamonds();
    MapStore::MapData map;
    // A map with a single block entry, so that one shot can win the level.
    map.blockData = {{4, 0, 1, 1}};
    r.Find<GameView::GameView>()->StartGame(&map, 9);
    r.Step();
    r.Find<GameView::GameView>()->SetUiCastAnglePercent(0.5f);
    r.Find<GameView::GameView>()->TriggerShoot();
    // Ends as soon as the gift popup shows. The limit of 3000 frames keeps a shot that does not
    // win from looping forever; the ASSERT below then reports it.
    for (int i = 0; i < 3000 && !r.Showing<Popups::PopupGiftReceive::PopupGiftReceive>(); ++i) r.Step();
    ASSERT_TRUE(r.Showing<Popups::PopupGiftReceive::PopupGiftReceive>());
    r.Click("PopupManager/PopupGiftReceive/Panel/Buttons/Open");
    r.Step(10);
    ASSERT_TRUE(r.Showing<Popups::PopupGetDiamondReward::PopupGetDiamondReward>());
    r.Click("PopupManager/PopupGetDiamondReward/Panel/Buttons/Take");
    // Measured against the count before the game, so diamonds the player already had do not
    // matter. The three amounts are all accepted, so the test does not depend on which one is
    // drawn.
    const int prize = r.Diamonds() - before;
    EXPECT_TRUE(prize == 40 || prize == 60 || prize == 80) << prize;
}

}  // namespace
