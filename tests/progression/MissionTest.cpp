// Missions: the daily reset, reading the per-day counters, a row's looks and the claim.
#include <gtest/gtest.h>

#include <memory>

#include "data/JsonDataStorage.h"
#include "platform/io/Prefs.h"
#include "platform/widgets/Button.h"
#include "progression/MissionGroupItem.h"
#include "progression/MissionManager.h"
#include "progression/PopupMission.h"
#include "services/localize/CurrentLanguage.h"
#include "support/TestWorld.h"

using namespace Packs::Mission;
using Packs::DataManager::SavedDataIntObject;

namespace {

// Builds a mission manager, its counters and single mission rows by hand, and follows a mission
// from counting to the claim. Game code raises a counter, the manager resets or refills the daily
// ones when it starts, and a row looks up its mission by kind to show progress and pay the reward.
// A claimed daily mission holds a special mark in its counter instead of a number, while a main
// mission goes back to 0. Prefs hold the day's reset flag and win count; the storage holds
// counters and diamonds. Tests that set a daily counter before the first frame must first mark the
// reset as done, or it is cleared.
struct MissionFixture : ::testing::Test {
    MissionFixture() {
        Platform::Prefs::Open(world.DataFolder());
        storage.fileName = "missions.json";
        Bind(diamonds, "Diamonds", 100);
        Bind(dailyWins, "DailyWins");
        Bind(dailyLevels, "DailyLevels");
        Bind(mainLevels, "MainLevels");
        Bind(mainStars, "MainStars");
    }
    // The body runs before the members are destroyed, so Prefs are closed while the world and its
    // data folder still exist.
    ~MissionFixture() override { Platform::Prefs::Close(); }

    // The five values share one storage, so each needs a name of its own. Only the diamonds start
    // above 0, at 100.
    void Bind(SavedDataIntObject& value, const std::string& name, int defaultValue = 0) {
        value.SetName(name);
        value.defaultValue = defaultValue;
        value.sourceData.objTarget = &storage;
    }

    // A manager with two daily and two main missions; its Start runs with the first frame.
    MissionManager& MakeManager() {
        auto& manager = world.Create("MissionManager").AddComponent<MissionManager>();
        // An entry holds kind, title, target, reward and the counter it reads: three wins pay 50
        // diamonds and are counted in dailyWins.
        manager.missionDaily = {{MissionType::daily_quest_complete, "Win 3 games", 3, 50, &dailyWins},
                                {MissionType::enter_the_state, "Start 2 levels", 2, 20, &dailyLevels}};
        // The second entry repeats a kind from the daily list, with a reward of 999 and another
        // counter, so picking the wrong list would be plain to see.
        manager.missionMain = {{MissionType::play_turn_mode, "Win 10 levels", 10, 200, &mainLevels},
                               {MissionType::enter_the_state, "Duplicate", 5, 999, &mainStars}};
        return manager;
    }

    // Plain pointers into objects that the world owns; a Row must not be used after the world is
    // gone.
    struct Row {
        MissionGroupItem* item = nullptr;
        Platform::SceneObject* select = nullptr;
        Platform::SceneObject* unSelect = nullptr;
        Platform::SceneObject* get = nullptr;
        Platform::Button* button = nullptr;
        Platform::Text* progress = nullptr;
        Platform::Text* reward = nullptr;
        Platform::Image* bar = nullptr;
    };

    // Builds the row's parts but does not look up its mission: the tests step the world before
    // they read it. The progress text hangs on the select group, yet its content can be read while
    // that group is hidden.
    Row MakeRow(MissionType type) {
        Row row;
        Platform::SceneObject& object = world.Create("Row");
        row.select = &world.Create("Select", &object);
        row.unSelect = &world.Create("UnSelect", &object);
        row.get = &world.Create("Got", &object);
        row.button = &row.select->AddComponent<Platform::Button>();
        row.progress = &row.select->AddComponent<Platform::Text>();
        row.reward = &world.Create("Reward", row.select).AddComponent<Platform::Text>();
        row.bar = &world.Create("Bar", row.select).AddComponent<Platform::Image>();
        auto& item = object.AddComponent<MissionGroupItem>();
        item.CurrentDiamond = &diamonds;
        item.selectGroup = row.select;
        item.unSelectGroup = row.unSelect;
        item.GetGroup = row.get;
        item.buttonGetReward = row.button;
        item.processTextSelect = row.progress;
        item.diamondEarnSelect = row.reward;
        item.processImageSelect = row.bar;
        item.misionItemType = type;
        row.item = &item;
        return row;
    }

    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    SavedDataIntObject diamonds, dailyWins, dailyLevels, mainLevels, mainStars;
};

enum class Look { Claimed, InProgress, Complete };

// Turns the three groups into one look. Claimed lights Got and Select, InProgress only UnSelect,
// Complete only Select. Another mix fails the expectation and is still returned as Complete, so
// the caller's own check may pass while the test fails.
Look LookOf(const MissionFixture::Row& row) {
    if (row.get->ActiveSelf() && row.select->ActiveSelf() && !row.unSelect->ActiveSelf()) return Look::Claimed;
    if (!row.get->ActiveSelf() && !row.select->ActiveSelf() && row.unSelect->ActiveSelf()) return Look::InProgress;
    EXPECT_TRUE(!row.get->ActiveSelf() && row.select->ActiveSelf() && !row.unSelect->ActiveSelf());
    return Look::Complete;
}

TEST_F(MissionFixture, ADailyMissionOverItsTargetPaysOnceAndShowsFull) {
    Platform::Prefs::SetInt(MissionManager::ToDayKeyPlayPref(), 1);  // today's reset has run
    MakeManager();
    dailyLevels.SetValue(5);
    Row row = MakeRow(MissionType::enter_the_state);
    world.Step();
    // The text shows the true count, 5 of 2, while the bar stops at full instead of 5 / 2 = 2.5.
    EXPECT_EQ(row.progress->Content(), "5/2");
    EXPECT_EQ(row.reward->Content(), "x20");
    EXPECT_FLOAT_EQ(row.bar->FillAmount(), 1.0f);
    EXPECT_EQ(LookOf(row), Look::Complete);

    int paidEvents = 0;
    row.item->onRewardPaid.Bind([&](int reward) { paidEvents += reward; });
    row.button->OnClick.Invoke();
    EXPECT_EQ(diamonds.Value(), 120);
    EXPECT_EQ(paidEvents, 20);
    // The mark replaces the count of 5, so the row can no longer show it and writes the target as
    // progress, "2/2".
    EXPECT_EQ(dailyLevels.Value(), MissionItem::kClaimedMark);
    EXPECT_EQ(row.progress->Content(), "2/2");
    EXPECT_EQ(LookOf(row), Look::Claimed);
    EXPECT_TRUE(row.item->isDailyMissionAlreadyGetRequard());
    // The button and a direct call are both tried again. The mark stops either from paying, so the
    // balance stays at 100 + 20 = 120.
    row.button->OnClick.Invoke();
    row.item->GetReward();
    EXPECT_EQ(diamonds.Value(), 120);
}

TEST_F(MissionFixture, AClaimedMissionStaysClaimedAfterARestart) {
    Platform::Prefs::SetInt(MissionManager::ToDayKeyPlayPref(), 1);
    MakeManager();
    dailyLevels.SetValue(2);
    Row row = MakeRow(MissionType::enter_the_state);
    world.Step();
    row.item->GetReward();
    storage.SaveData(true);

    // The next start of the game, the same day: a fresh storage read from the file.
    Packs::DataManager::BaseDataStorage::JsonDataStorage again;
    again.fileName = "missions.json";
    // Counter and balance move together to the fresh storage, so both the claim and the 120
    // diamonds must come from the file.
    dailyLevels.sourceData.objTarget = &again;
    diamonds.sourceData.objTarget = &again;
    // Were the mark treated as a number, this step would change it and the mission could be
    // claimed a second time on the same day.
    AddMissionProgress(&dailyLevels, 1);  // counting goes on after the claim
    EXPECT_EQ(diamonds.Value(), 120);
    Row reopened = MakeRow(MissionType::enter_the_state);
    world.Step();
    EXPECT_EQ(LookOf(reopened), Look::Claimed);
    reopened.item->GetReward();
    EXPECT_EQ(diamonds.Value(), 120);
}

TEST_F(MissionFixture, AMainMissionStartsAgainAndPaysEachTime) {
    Platform::Prefs::SetInt(MissionManager::ToDayKeyPlayPref(), 1);
    MakeManager();
    mainLevels.SetValue(10);
    Row row = MakeRow(MissionType::play_turn_mode);
    world.Step();
    row.item->GetReward();
    // 100 + 200 = 300. The claim also puts the counter back to 0, which is what makes the mission
    // start again.
    EXPECT_EQ(diamonds.Value(), 300);
    EXPECT_EQ(row.progress->Content(), "0/10");
    EXPECT_EQ(LookOf(row), Look::InProgress);
    // Short of the target a claim pays nothing (a second click in the frame of the first).
    row.item->GetReward();
    EXPECT_EQ(diamonds.Value(), 300);
    for (int i = 0; i < 10; ++i) AddMissionProgress(&mainLevels);
    // The row is refreshed by hand because no frame runs between the counting and the check.
    row.item->UpdateView();
    EXPECT_EQ(LookOf(row), Look::Complete);
    row.item->GetReward();
    EXPECT_EQ(diamonds.Value(), 500);
}

TEST_F(MissionFixture, TheDailyResetRunsOncePerDayAndClearsClaims) {
    // One daily counter is claimed and one merely counted; the reset must bring both to 0, or
    // yesterday's claim would block today's reward. The main counter stays at 4.
    dailyWins.SetValue(MissionItem::kClaimedMark);
    dailyLevels.SetValue(7);
    mainLevels.SetValue(4);
    MakeManager();
    world.Step();
    EXPECT_EQ(dailyWins.Value(), 0);
    EXPECT_EQ(dailyLevels.Value(), 0);
    EXPECT_EQ(mainLevels.Value(), 4);
    EXPECT_EQ(Platform::Prefs::GetInt(MissionManager::ToDayKeyPlayPref()), 1);
    // A second start the same day changes nothing.
    dailyLevels.SetValue(3);
    // The flag stored under today's key is already 1, so this call leaves the new count of 3
    // alone.
    MissionManager::Ins()->DailyReset();
    EXPECT_EQ(dailyLevels.Value(), 3);
}

TEST_F(MissionFixture, TheWonGamesMissionReadsTodaysCounter) {
    Platform::Prefs::SetInt(MissionManager::ToDayKeyPlayPref(), 1);
    PrefsMission::UpdateDailyRequestComplete();
    PrefsMission::UpdateDailyRequestComplete();
    MakeManager();
    Row row = MakeRow(MissionType::daily_quest_complete);
    world.Step();
    // The wins were counted in Prefs before the manager existed. Its start copies today's 2 into
    // dailyWins, which the row then reads.
    EXPECT_EQ(dailyWins.Value(), 2);
    EXPECT_EQ(row.progress->Content(), "2/3");
    EXPECT_EQ(LookOf(row), Look::InProgress);
    // A claimed mission does not come back with the counter.
    dailyWins.SetValue(MissionItem::kClaimedMark);
    // The third win reaches the target of 3. Copying it over the mark would make the claimed
    // mission complete once more and pay a second 50.
    PrefsMission::UpdateDailyRequestComplete();
    MissionManager::Ins()->ReadDailyCounters();
    EXPECT_EQ(dailyWins.Value(), MissionItem::kClaimedMark);
}

TEST_F(MissionFixture, ARowWhoseKindIsInBothListsShowsTheDailyOne) {
    Platform::Prefs::SetInt(MissionManager::ToDayKeyPlayPref(), 1);
    MissionManager& manager = MakeManager();
    Row row = MakeRow(MissionType::enter_the_state);
    world.Step();
    // Compares addresses: the row points at the entry inside the manager's daily list and does not
    // hold a copy. A kind in neither list gives null, as the next check shows.
    EXPECT_EQ(row.item->misionItem, &manager.missionDaily[1]);
    EXPECT_EQ(manager.FindMission(MissionType::get_turn_mode_star), nullptr);
}

TEST(MissionProgress, CountsRiseButNeverLiftAClaimMark) {
    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    SavedDataIntObject count;
    count.SetName("Count");
    count.sourceData.objTarget = &storage;
    // Counts grow only by positive amounts: 4 + 3 gives 7, but 5 stays 5 with 0 or -2. A negative
    // value such as -1 is left as it is. Near the top the sum stops at INT32_MAX, since adding 5
    // to INT32_MAX - 1 would overflow.
    const struct {
        int before;
        int amount;
        int after;
    } cases[] = {{0, 1, 1}, {4, 3, 7}, {MissionItem::kClaimedMark, 1, MissionItem::kClaimedMark}, {-1, 5, -1},
                 {5, 0, 5},  {5, -2, 5}, {INT32_MAX - 1, 5, INT32_MAX}};
    for (const auto& c : cases) {
        count.SetValue(c.before);
        AddMissionProgress(&count, c.amount);
        EXPECT_EQ(count.Value(), c.after) << c.before << " + " << c.amount;
    }
    // A mission may have no counter; the call has to return without touching anything.
    AddMissionProgress(nullptr, 1);
}

TEST(PopupMission, PagesAndTabsFollowTheChosenPage) {
    TestSupport::TestWorld world;
    Platform::SceneObject& root = world.Create("PopupMission");
    auto& popup = root.AddComponent<PopupMission>();
    Platform::SceneObject* parts[6];
    // This order is also the order of the flags below: the two pages, then the on and off looks of
    // the daily tab and of the main tab.
    const char* names[] = {"Daily", "Main", "DailyOn", "DailyOff", "MainOn", "MainOff"};
    for (int i = 0; i < 6; ++i) parts[i] = &world.Create(names[i], &root);
    popup.dailyQuestPage = parts[0];
    popup.mainQuestPage = parts[1];
    popup.dailyQuestTabSelect = parts[2];
    popup.dailyQuestTabUnSelect = parts[3];
    popup.mainQuestTabSelect = parts[4];
    popup.mainQuestTabUnSelect = parts[5];
    auto shown = [&] {
        std::vector<bool> flags;
        for (auto* p : parts) flags.push_back(p->ActiveSelf());
        return flags;
    };
    world.Step();
    // The daily page is chosen in the first frame without a call. Its page and On look are lit,
    // and the main tab shows only its Off look.
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false, false, true}));
    popup.showMainQuestPage();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true, true, false}));
    popup.showDailyQuestPage();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false, false, true}));
}

}  // namespace

namespace {

// A mission's title counts its target in the player's language: its plural form and digits.
TEST(MissionTitle, TakesTheFormAndTheDigitsOfItsTarget) {
    using Packs::TextLocalize::CurrentLanguage;
    using Packs::TextLocalize::Language;
    TestSupport::TestWorld world;
    Platform::Prefs::Open(world.DataFolder());
    Packs::TextLocalize::TextLocalizeData text;
    // The general form comes first and the form for one second; {0} takes the formatted target.
    text.data = {{Language::English, "Win {0} games", "Win {0} game"}, {Language::German, "Gewinne {0} Spiele", "Gewinne {0} Spiel"}};
    MissionItem mission;
    mission.titleText = &text;
    struct Case {
        Language language;
        int target;
        const char* title;
    };
    const Case cases[] = {{Language::English, 1, "Win 1 game"},
                          {Language::English, 3, "Win 3 games"},
                          {Language::English, 1000, "Win 1,000 games"},
                          {Language::German, 1, "Gewinne 1 Spiel"},
                          {Language::German, 2500, "Gewinne 2.500 Spiele"}};
    for (const Case& c : cases) {
        // The title is made anew from the current language and limitEnd, so one mission object
        // serves for all the cases.
        CurrentLanguage::SetSelectedLanguage(c.language);
        mission.limitEnd = c.target;
        EXPECT_EQ(mission.Title(), c.title);
    }
    // The language is shared state that outlives this test; without this line the next test would
    // start in German.
    CurrentLanguage::SetSelectedLanguage(Language::English);
    Platform::Prefs::Close();
}

}  // namespace
