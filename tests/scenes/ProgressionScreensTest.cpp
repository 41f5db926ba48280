// The missions, the ball shop and the usage-data switch as a player meets them in the menu, with
// scripted clicks: a claim pays once through the reward popup, even across a restart; a bought theme
// is on the balls of every mode and stays; with usage data off nothing is recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/AnalyticsService.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/io/Prefs.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/widgets/UiLayoutSystem.h"
#include "platform/widgets/UiTree.h"
#include "platform/widgets/Text.h"
#include "progression/BallPackShopItem.h"
#include "progression/PopupGetDiamondReward.h"
#include "progression/PopupMission.h"
#include "progression/PopupShopping.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneCatalog.h"
#include "scenes/ScreenAssets.h"
#include "services/AnalyticsInitialization.h"
#include "shooting/CanonView.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Platform::SceneObject;

namespace {

// One run of the game from its menu, headless, on a data folder that outlives it.
class MenuRun {
public:
    explicit MenuRun(const std::filesystem::path& data) : assets(GameAssets::DefaultFolder()), screens(UiStyle::Shipped()) {
        Platform::Screen::SetSize(540, 960);
        Platform::Time::SetFixedFrameTime(Platform::Time::kDefaultFixedFrameTime);
        Platform::Time::Reset();
        Platform::Random::Seed(TestSupport::TestWorld::kSeed);
        Platform::Input::Reset();
        Platform::Application::SetHeadless(true);
        Platform::Application::SetPersistentDataPath(data);
        Platform::Prefs::Open(data);
        engine = std::make_unique<Platform::Engine>();
        input.AddSource(script);
        engine->AddSystem(input);
        engine->AddSystem(physics);
        engine->AddSystem(layout);
        RegisterScenes(*engine, assets, screens);
    }
    ~MenuRun() {
        if (quits) Platform::Application::OnQuit().Invoke();
        engine.reset();
        Platform::Prefs::Close();
        Platform::Input::Reset();
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        Step(3);
        // The day's bonus notice of the first menu is dismissed, as a player would.
        if (SceneObject* daily = FindPath("PopupManager/PopupDailyBonus"); daily && daily->ActiveSelf()) {
            daily->GetComponent<Packs::Popup::Popup>()->Close();
            Step(20);
        }
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->RunFrame(Platform::Time::kDefaultFixedFrameTime);
    }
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
    void Click(SceneObject* object) {
        ASSERT_NE(object, nullptr);
        const auto at = Platform::UiTree::ScreenCenter(*object);
        ASSERT_TRUE(at);
        script.Click(Platform::Time::FrameCount() + 1, *at);
        Step(3);
    }
    void Click(const std::string& path) { Click(FindPath(path)); }
    int Diamonds() { return Value("Diamonds")->Value(); }
    Packs::DataManager::SavedDataIntObject* Value(const std::string& name) {
        return assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(name);
    }
    bool RewardOffered() {
        auto* popup = engine->FindObjectOfType<Tolvaris::GameComponents::Popups::PopupGetDiamondReward::PopupGetDiamondReward>();
        return popup && popup->Showing();
    }
    // The analytics start-up answers now, as it would a few frames later.
    void WaitForAnalytics() {
        if (auto* init = engine->FindObjectOfType<Packs::Analytics::AnalyticsInitialization>()) init->WaitForCheck();
        Step();
    }

    bool quits = true;  // false: the run is killed, only what its checkpoints wrote stays
    GameAssets assets;
    ScreenAssets screens;
    std::unique_ptr<Platform::Engine> engine;
    Platform::ScriptedInput script;
    Platform::InputSystem input;
    Platform::PhysicsSystem physics;
    Platform::UiLayoutSystem layout;
};

struct ProgressionScreens : ::testing::Test {
    void SetUp() override { Platform::Log::SetEnabled(false); }
    void TearDown() override {
        run.reset();
        Platform::Log::SetEnabled(true);
    }
    // release: analytics take the release path from the start, as in a release build.
    MenuRun& Start(bool release = false) {
        run.reset();
        run = std::make_unique<MenuRun>(data.Path());
        run->assets.Progression().Analytics().debugBuild = !release && Packs::Analytics::AnalyticController::kDebugBuild;
        run->Open("Main");
        return *run;
    }
    // The process is killed once its checkpoints' writes are on the disk.
    void Kill() {
        Platform::BackgroundWriter::Flush();
        run->quits = false;
        run.reset();
    }
    TestSupport::TempFolder data;
    std::unique_ptr<MenuRun> run;
};

constexpr const char* kLevelsRow = "PopupManager/PopupMission/Panel/Content/DailyQuestPage/Mission1";

constexpr const char* kTake = "PopupManager/PopupGetDiamondReward/Panel/Buttons/Take";

// Five levels started, then the menu again and the missions opened at the daily page.
void CompleteTheLevelsMission(MenuRun& r) {
    for (int i = 0; i < 5; ++i) r.assets.Progression().Count(Packs::Mission::MissionType::enter_the_state);
    ASSERT_EQ(r.Value("MissionDailyLevels")->Value(), 5);
    r.Open("Main");  // the menu again, after the games
    EXPECT_TRUE(r.FindPath("Column/Progression/Missions/Badge")->ActiveSelf());
    r.Click("Column/Progression/Missions");
    ASSERT_TRUE(r.engine->FindObjectOfType<Packs::Mission::PopupMission>()->Showing());
}

TEST_F(ProgressionScreens, ACompleteDailyMissionPaysOnceThroughTheRewardPopupEvenAcrossARestart) {
    MenuRun& r = Start();
    const int before = r.Diamonds();
    CompleteTheLevelsMission(r);
    SceneObject* claim = r.FindPath(std::string(kLevelsRow) + "/Complete/Claim");
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->ActiveInHierarchy());
    r.Click(claim);
    r.Click(claim);  // a second click lands on the reward popup's backdrop
    ASSERT_TRUE(r.RewardOffered());
    EXPECT_EQ(r.Diamonds(), before);  // not before the player takes them
    EXPECT_EQ(r.Value("DiamondInPopup")->Value(), 40);
    r.Click(kTake);
    r.Click(kTake);  // the popup is closing: nothing more
    r.Step(30);
    EXPECT_FALSE(r.RewardOffered());
    EXPECT_EQ(r.Diamonds(), before + 40);
    EXPECT_TRUE(r.FindPath(std::string(kLevelsRow) + "/Claimed")->ActiveSelf());
    EXPECT_FALSE(r.FindPath("Column/Progression/Missions/Badge")->ActiveSelf());

    MenuRun& again = Start();  // a new run: everything read back from the disk
    EXPECT_EQ(again.Diamonds(), before + 40);
    EXPECT_FALSE(again.RewardOffered());
    again.Click("Column/Progression/Missions");
    EXPECT_TRUE(again.FindPath(std::string(kLevelsRow) + "/Claimed")->ActiveSelf());
    again.Click(std::string(kLevelsRow) + "/Complete/Claim");
    EXPECT_FALSE(again.RewardOffered());
    EXPECT_EQ(again.Diamonds(), before + 40);
}

TEST_F(ProgressionScreens, ARewardLeftUntakenIsOfferedAgainAfterAKillAndPaysOnce) {
    MenuRun& r = Start();
    const int before = r.Diamonds();
    CompleteTheLevelsMission(r);
    r.Click(std::string(kLevelsRow) + "/Complete/Claim");
    ASSERT_TRUE(r.RewardOffered());

    Kill();  // with the reward on screen
    MenuRun& again = Start();
    EXPECT_EQ(again.Diamonds(), before);
    ASSERT_TRUE(again.RewardOffered());
    again.script.Press(Platform::Time::FrameCount() + 1, Platform::Key::Escape);  // Escape takes them too
    again.Step(3);
    EXPECT_EQ(again.Diamonds(), before + 40);
    again.Step(30);
    again.Click("Column/Progression/Missions");
    EXPECT_TRUE(again.FindPath(std::string(kLevelsRow) + "/Claimed")->ActiveSelf());

    MenuRun& third = Start();
    EXPECT_FALSE(third.RewardOffered());
    EXPECT_EQ(third.Diamonds(), before + 40);
}

TEST_F(ProgressionScreens, ABoughtThemeIsOnEveryModesBallsAndStays) {
    MenuRun& r = Start();
    r.Value("Diamonds")->SetValue(200);
    r.Click("Column/Progression/Shop");
    auto* shop = r.engine->FindObjectOfType<Tolvaris::GameComponents::Popups::PopupShopping::PopupShopping>();
    ASSERT_TRUE(shop && shop->Showing());
    SceneObject* grid = r.FindPath("PopupManager/PopupShopping/Panel/Content/BallPage/Grid");
    ASSERT_NE(grid, nullptr);
    auto cell = [&](size_t i) { return grid->Child(i).GetComponent<BallPackShopItem>(); };
    const auto& themes = r.assets.Progression().Themes().GetListBallThemes();
    // Too few diamonds for the most expensive one: nothing changes.
    r.Click(&cell(themes.size() - 1)->btnUseUnSelect.Get()->Owner());
    EXPECT_EQ(r.Diamonds(), 200);
    EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), themes[0]->Id());
    r.Click(&cell(1)->btnUseUnSelect.Get()->Owner());
    EXPECT_EQ(r.Diamonds(), 200 - themes[1]->CurrentPrice());
    EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), themes[1]->Id());
    r.Step(2);
    EXPECT_TRUE(grid->Child(grid->ChildCount() - themes.size() + 1).GetComponent<BallPackShopItem>()->selectedGroup.Get()->ActiveSelf());

    const std::string bought = themes[1]->Id();
    MenuRun& again = Start();
    EXPECT_EQ(again.assets.Progression().Themes().CurrentBallThemeId(), bought);
    for (const char* scene : {"NormalGamePlay", "ClassicGamePlay", "Ball100GamePlay"}) {
        again.Open(scene);
        auto* cannon = again.engine->FindObjectOfType<Tolvaris::GameComponents::CanonView::CanonView>();
        ASSERT_NE(cannon, nullptr) << scene;
        const auto* picture = cannon->ballView->GetComponent<Platform::SpriteRenderer>();
        ASSERT_NE(picture, nullptr) << scene;
        EXPECT_EQ(picture->GetSprite(), again.assets.Progression().Themes().CurrentBallTheme()->NormalSprite()) << scene;
    }
}

// What the analytics file holds, event names in order; empty when there is no file.
std::vector<std::string> RecordedEvents(const std::filesystem::path& data) {
    Platform::AnalyticsService::Flush();
    std::vector<std::string> events;
    std::ifstream in(data / Platform::AnalyticsService::kFileName);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line).value("event", ""));
    return events;
}

struct UsageData : ProgressionScreens {
    // A start on the release path, its analytics ready.
    MenuRun& StartRecording() {
        MenuRun& r = Start(true);
        r.WaitForAnalytics();
        return r;
    }
    // Buys the theme of the shop's cell with enough diamonds; returns its analytics name.
    static std::string BuyTheme(MenuRun& r, size_t cell) {
        r.Value("Diamonds")->SetValue(100000);
        r.Click("Column/Progression/Shop");
        SceneObject* grid = r.FindPath("PopupManager/PopupShopping/Panel/Content/BallPage/Grid");
        const auto& themes = r.assets.Progression().Themes().GetListBallThemes();
        auto* item = grid->Child(grid->ChildCount() - themes.size() + cell).GetComponent<BallPackShopItem>();
        r.Click(&item->btnUseUnSelect.Get()->Owner());
        EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), themes[cell]->Id());
        r.engine->FindObjectOfType<Tolvaris::GameComponents::Popups::PopupShopping::PopupShopping>()->Close();
        r.Step(30);
        const auto& theme = *themes[cell];
        return "LogBallThemeClick_$" + theme.label + "_$" + std::to_string(theme.OldPrice()) + "_$" + std::to_string(theme.CurrentPrice());
    }
    static std::string SwitchCaption(MenuRun& r) {
        return r.FindPath(std::string(kSwitch) + "/Label")->GetComponent<Platform::Text>()->Content();
    }
    static constexpr const char* kSwitch = "PopupManager/PopupSetting/Panel/Content/Analytics";
};

TEST_F(UsageData, APurchaseIsRecordedWhileTheSwitchIsOnAndNothingOnceItIsOff) {
    MenuRun& r = StartRecording();
    const std::string purchase = BuyTheme(r, 1);
    std::vector<std::string> events = RecordedEvents(data.Path());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), Platform::AnalyticsService::kAppOpenEvent);
    EXPECT_EQ(events.back(), purchase);

    r.Click("Column/ButtonRow/SettingsSlot/Settings");
    EXPECT_EQ(SwitchCaption(r), "USAGE DATA: ON");
    r.Click(kSwitch);
    EXPECT_EQ(SwitchCaption(r), "USAGE DATA: OFF");
    EXPECT_FALSE(r.assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("AnalyticsOn")->Value());
    std::filesystem::remove(data.Path() / Platform::AnalyticsService::kFileName);

    MenuRun& again = StartRecording();  // the switch is read back from the disk
    BuyTheme(again, 2);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / Platform::AnalyticsService::kFileName));
    again.Click("Column/ButtonRow/SettingsSlot/Settings");
    EXPECT_EQ(SwitchCaption(again), "USAGE DATA: OFF");
    again.Click(kSwitch);  // and on again: the next purchase is recorded
    again.Click("PopupManager/PopupSetting/Panel/Buttons/Close");
    again.Step(30);
    EXPECT_EQ(RecordedEvents(data.Path()), std::vector<std::string>{BuyTheme(again, 3)});
}

}  // namespace

