// The missions, the ball shop and the usage-data switch as a player meets them in the menu, with
// scripted clicks: a claim pays once through the reward popup, even across a restart; a bought theme
// is on the balls of every mode and stays; with usage data off nothing is recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/device/AnalyticsService.h"
#include "platform/input/Input.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/widgets/Text.h"
#include "progression/BallPackShopItem.h"
#include "progression/PopupConfirmPurchase.h"
#include "progression/PopupGetDiamondReward.h"
#include "progression/PopupMission.h"
#include "progression/PopupShopping.h"
#include "services/AnalyticsInitialization.h"
#include "services/localize/CurrentLanguage.h"
#include "shooting/CanonView.h"
#include "support/GameRun.h"
#include "ui/TextFormat.h"

using namespace BrickVolley;
using Platform::SceneObject;
using TestSupport::GameRun;

namespace {

struct ProgressionScreens : TestSupport::GameRunTest {
    // release: analytics take the release path from the start, as in a release build.
    GameRun& Start(bool release = false) {
        GameRun& r = NewRun();
        r.assets.Progression().Analytics().debugBuild = !release && Packs::Analytics::AnalyticController::kDebugBuild;
        r.Open();
        r.CloseDailyBonus();
        return r;
    }
    // The process is killed once its checkpoints' writes are on the disk.
    void Kill() {
        Platform::BackgroundWriter::Flush();
        run->quits = false;
        run.reset();
    }
};

// The diamond reward popup is up.
bool RewardOffered(GameRun& r) { return r.Showing<Tolvaris::GameComponents::Popups::PopupGetDiamondReward::PopupGetDiamondReward>(); }

constexpr const char* kLevelsRow = "PopupManager/PopupMission/Panel/Content/DailyQuestPage/Mission1";

constexpr const char* kTake = "PopupManager/PopupGetDiamondReward/Panel/Buttons/Take";

// Five levels started, then the menu again and the missions opened at the daily page.
void CompleteTheLevelsMission(GameRun& r) {
    for (int i = 0; i < 5; ++i) r.assets.Progression().Count(Packs::Mission::MissionType::enter_the_state);
    ASSERT_EQ(r.SavedInt("MissionDailyLevels")->Value(), 5);
    r.Open("Main");  // the menu again, after the games
    r.CloseDailyBonus();
    EXPECT_TRUE(r.FindPath("Column/Progression/Missions/Badge")->ActiveSelf());
    r.Click("Column/Progression/Missions");
    ASSERT_TRUE(r.engine->FindObjectOfType<Packs::Mission::PopupMission>()->Showing());
}

TEST_F(ProgressionScreens, ACompleteDailyMissionPaysOnceThroughTheRewardPopupEvenAcrossARestart) {
    GameRun& r = Start();
    const int before = r.Diamonds();
    CompleteTheLevelsMission(r);
    SceneObject* claim = r.FindPath(std::string(kLevelsRow) + "/Complete/Claim");
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->ActiveInHierarchy());
    r.ClickAt(*claim);
    r.ClickAt(*claim);  // a second click lands on the reward popup's backdrop
    ASSERT_TRUE(RewardOffered(r));
    EXPECT_EQ(r.Diamonds(), before);  // not before the player takes them
    EXPECT_EQ(r.SavedInt("DiamondInPopup")->Value(), 40);
    r.Click(kTake);
    r.Click(kTake);  // the popup is closing: nothing more
    r.Step(30);
    EXPECT_FALSE(RewardOffered(r));
    EXPECT_EQ(r.Diamonds(), before + 40);
    EXPECT_TRUE(r.FindPath(std::string(kLevelsRow) + "/Claimed")->ActiveSelf());
    EXPECT_FALSE(r.FindPath("Column/Progression/Missions/Badge")->ActiveSelf());

    GameRun& again = Start();  // a new run: everything read back from the disk
    EXPECT_EQ(again.Diamonds(), before + 40);
    EXPECT_FALSE(RewardOffered(again));
    again.Click("Column/Progression/Missions");
    EXPECT_TRUE(again.FindPath(std::string(kLevelsRow) + "/Claimed")->ActiveSelf());
    again.Click(std::string(kLevelsRow) + "/Complete/Claim");
    EXPECT_FALSE(RewardOffered(again));
    EXPECT_EQ(again.Diamonds(), before + 40);
}

TEST_F(ProgressionScreens, ARewardLeftUntakenIsOfferedAgainAfterAKillAndPaysOnce) {
    GameRun& r = Start();
    const int before = r.Diamonds();
    CompleteTheLevelsMission(r);
    r.Click(std::string(kLevelsRow) + "/Complete/Claim");
    ASSERT_TRUE(RewardOffered(r));

    Kill();  // with the reward on screen
    GameRun& again = Start();
    EXPECT_EQ(again.Diamonds(), before);
    ASSERT_TRUE(RewardOffered(again));
    again.Press(Platform::Key::Escape);  // Escape takes them too
    EXPECT_EQ(again.Diamonds(), before + 40);
    again.Step(30);
    again.Click("Column/Progression/Missions");
    EXPECT_TRUE(again.FindPath(std::string(kLevelsRow) + "/Claimed")->ActiveSelf());

    GameRun& third = Start();
    EXPECT_FALSE(RewardOffered(third));
    EXPECT_EQ(third.Diamonds(), before + 40);
}

TEST_F(ProgressionScreens, ABoughtThemeIsOnEveryModesBallsAndStays) {
    GameRun& r = Start();
    r.SavedInt("Diamonds")->SetValue(200);
    r.Click("Column/Progression/Shop");
    auto* shop = r.engine->FindObjectOfType<Tolvaris::GameComponents::Popups::PopupShopping::PopupShopping>();
    ASSERT_TRUE(shop && shop->Showing());
    SceneObject* grid = r.FindPath("PopupManager/PopupShopping/Panel/Content/BallPage/Grid");
    ASSERT_NE(grid, nullptr);
    auto cell = [&](size_t i) { return grid->Child(i).GetComponent<BallPackShopItem>(); };
    const auto& themes = r.assets.Progression().Themes().GetListBallThemes();
    // Too few diamonds for the most expensive one: nothing changes.
    r.ClickAt(cell(themes.size() - 1)->btnUseUnSelect.Get()->Owner());
    EXPECT_EQ(r.Diamonds(), 200);
    EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), themes[0]->Id());
    r.ClickAt(cell(1)->btnUseUnSelect.Get()->Owner());
    EXPECT_EQ(r.Diamonds(), 200) << "asked first";
    r.Click("PopupManager/PopupConfirmPurchase/Panel/Buttons/Buy");
    EXPECT_EQ(r.Diamonds(), 200 - themes[1]->CurrentPrice());
    EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), themes[1]->Id());
    r.Step(2);
    EXPECT_TRUE(grid->Child(grid->ChildCount() - themes.size() + 1).GetComponent<BallPackShopItem>()->selectedGroup.Get()->ActiveSelf());

    const std::string bought = themes[1]->Id();
    GameRun& again = Start();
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

// Diamonds are spent only on the question's BUY: its default (Enter), Escape and CANCEL keep
// them; a theme already bought is chosen without a question.
TEST_F(ProgressionScreens, APurchaseAsksWithThePriceAndOnlyBuySpendsTheDiamonds) {
    using Packs::TextLocalize::CurrentLanguage;
    using Packs::TextLocalize::Language;
    GameRun& r = Start();
    CurrentLanguage::SetSelectedLanguage(Language::English);
    r.SavedInt("Diamonds")->SetValue(5000);
    r.Click("Column/Progression/Shop");
    SceneObject* grid = r.FindPath("PopupManager/PopupShopping/Panel/Content/BallPage/Grid");
    ASSERT_NE(grid, nullptr);
    const auto& themes = r.assets.Progression().Themes().GetListBallThemes();
    Tolvaris::GameComponents::BallThemeManager::BallTheme& dear = *themes.back();
    ASSERT_GE(dear.CurrentPrice(), 1000);
    using Tolvaris::GameComponents::Popups::PopupShopping::PopupConfirmPurchase;
    PopupConfirmPurchase* question = nullptr;
    auto tapDear = [&] {
        r.ClickAt(grid->Child(grid->ChildCount() - 1).GetComponent<BallPackShopItem>()->btnUseUnSelect.Get()->Owner());
        r.Step(20);
        question = r.engine->FindObjectOfType<PopupConfirmPurchase>();
    };
    const std::string themeId = r.assets.Progression().Themes().CurrentBallThemeId();
    for (const char* way : {"Enter", "Escape", "Cancel"}) {
        tapDear();
        ASSERT_TRUE(question && question->Showing() && question->message) << way;
        const std::string message = question->message->Owner().GetComponent<Platform::Text>()->Content();
        EXPECT_EQ(message, "Spend " + Packs::FormatGrouped(dear.CurrentPrice()) + " diamonds on " + dear.Label() + "?");
        if (std::string(way) == "Enter") r.Press(Platform::Key::Enter);
        else if (std::string(way) == "Escape") r.Press(Platform::Key::Escape);
        else r.Click("PopupManager/PopupConfirmPurchase/Panel/Buttons/Cancel");
        r.Step(20);
        EXPECT_FALSE(question->Showing()) << way;
        EXPECT_EQ(r.Diamonds(), 5000) << way << " keeps the diamonds";
        EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), themeId) << way;
    }
    tapDear();
    r.Click("PopupManager/PopupConfirmPurchase/Panel/Buttons/Buy");
    r.Step(20);
    EXPECT_EQ(r.Diamonds(), 5000 - dear.CurrentPrice());
    EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), dear.Id());
    // Back to the first theme, already bought: chosen at once, nothing asked or paid.
    r.ClickAt(grid->Child(grid->ChildCount() - themes.size()).GetComponent<BallPackShopItem>()->btnAvaibleSelected.Get()->Owner());
    r.Step(2);
    EXPECT_FALSE(question && question->Showing());
    EXPECT_EQ(r.Diamonds(), 5000 - dear.CurrentPrice());
    EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), themes.front()->Id());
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
    GameRun& StartRecording() {
        GameRun& r = Start(true);
        // The analytics start-up answers now, as it would a few frames later.
        if (auto* init = r.Find<Packs::Analytics::AnalyticsInitialization>()) init->WaitForCheck();
        r.Step();
        return r;
    }
    // Buys the theme of the shop's cell with enough diamonds; returns its analytics name.
    static std::string BuyTheme(GameRun& r, size_t cell) {
        r.SavedInt("Diamonds")->SetValue(100000);
        r.Click("Column/Progression/Shop");
        SceneObject* grid = r.FindPath("PopupManager/PopupShopping/Panel/Content/BallPage/Grid");
        const auto& themes = r.assets.Progression().Themes().GetListBallThemes();
        auto* item = grid->Child(grid->ChildCount() - themes.size() + cell).GetComponent<BallPackShopItem>();
        r.ClickAt(item->btnUseUnSelect.Get()->Owner());
        r.Click("PopupManager/PopupConfirmPurchase/Panel/Buttons/Buy");
        EXPECT_EQ(r.assets.Progression().Themes().CurrentBallThemeId(), themes[cell]->Id());
        r.engine->FindObjectOfType<Tolvaris::GameComponents::Popups::PopupShopping::PopupShopping>()->Close();
        r.Step(30);
        const auto& theme = *themes[cell];
        return "LogBallThemeClick_$" + theme.label + "_$" + std::to_string(theme.OldPrice()) + "_$" + std::to_string(theme.CurrentPrice());
    }
    static std::string SwitchCaption(GameRun& r) {
        return r.FindPath(std::string(kSwitch) + "/Label")->GetComponent<Platform::Text>()->Content();
    }
    static constexpr const char* kSwitch = "PopupManager/PopupSetting/Panel/Content/Analytics";
};

TEST_F(UsageData, APurchaseIsRecordedWhileTheSwitchIsOnAndNothingOnceItIsOff) {
    GameRun& r = StartRecording();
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

    GameRun& again = StartRecording();  // the switch is read back from the disk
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

