// Level results and the daily mission counter.
#include <gtest/gtest.h>

#include <regex>

#include "data/JsonDataStorage.h"
#include "platform/io/Prefs.h"
#include "progression/MapResultSavedObject.h"
#include "progression/PrefsMission.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents::MapResultSavedObject;
using Packs::Mission::MissionType;
using Packs::Mission::PrefsMission;

namespace {

// Saves level results into a JSON storage and reads them back, then counts daily mission progress
// in Prefs. A result is found by its level index: a new level is appended and raises the change
// event, a known one is overwritten in place without it. The mission counters live under a key
// made of kind and date, so a new day starts from 0 without clearing the old one.
struct ResultsFixture : ::testing::Test {
    ResultsFixture() {
        MapResultSavedObject::RegisterSavedTypes();
        storage.fileName = "results.json";
        results.SetName("MapResults");
        results.sourceData.objTarget = &storage;
    }
    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    MapResultSavedObject results;
};

TEST_F(ResultsFixture, FreshDataHasNoResultAndLevelZeroIsNext) {
    EXPECT_FALSE(results.HaveDataInitialized());
    // -1 stands for no level passed, so adding 1 gives the next level, 0, without a special case.
    EXPECT_EQ(results.BiggestLevelIndexPassed(), -1);
    EXPECT_EQ(results.GetLevelResult(0), nullptr);
}

TEST_F(ResultsFixture, LatestWinReplacesAndOrderIsFirstWon) {
    int changes = 0;
    const auto changed = results.SubscribeOnDataObjectChanged([&] { ++changes; });
    // The fields are star, score and level index, so this is level 3 with 2 stars and 500 points.
    results.SaveResult({2, 500, 3});
    EXPECT_EQ(changes, 1);
    // Lower in stars and score on purpose: the last win counts, not the best one.
    results.SaveResult({1, 300, 3});
    EXPECT_EQ(changes, 1);  // in place: no event
    ASSERT_NE(results.GetLevelResult(3), nullptr);
    EXPECT_EQ(results.GetLevelResult(3)->star, 1);
    EXPECT_EQ(results.GetLevelResult(3)->score, 300);

    results.SaveResult({3, 10, 0});
    results.SaveResult({3, 10, 2});
    results.SaveResult({3, 10, 1});
    std::vector<int> order;
    for (const LevelResult& r : results.Value()->data) order.push_back(r.levelIndex);
    // Level 3 keeps its first place although it was saved again. The biggest level passed is
    // therefore a maximum over the list, not its last entry, which is level 1 here.
    EXPECT_EQ(order, (std::vector<int>{3, 0, 2, 1}));
    EXPECT_EQ(results.BiggestLevelIndexPassed(), 3);

    // In-place changes reach the file with the next forced save.
    storage.SaveData(true);
    Packs::DataManager::BaseDataStorage::JsonDataStorage reloaded;
    reloaded.fileName = "results.json";
    MapResultSavedObject again;
    again.SetName("MapResults");
    again.sourceData.objTarget = &reloaded;
    EXPECT_EQ(again.Value()->data.size(), 4u);
    EXPECT_EQ(again.GetLevelResult(3)->score, 300);
}

TEST(PrefsMission, CountsWinsPerDayUnderTheKindAndTheDate) {
    TestSupport::TempFolder folder;
    // Prefs are shared by the whole process, so the test opens them on its own folder and closes
    // them at the end.
    Platform::Prefs::Open(folder.Path());
    EXPECT_TRUE(std::regex_match(PrefsMission::ToDayKeyKeyPref(), std::regex(R"(\d\d/\d\d/\d{4})")));
    EXPECT_EQ(PrefsMission::KeySavePref(MissionType::daily_quest_complete),
              "daily_quest_complete" + PrefsMission::ToDayKeyKeyPref());
    // A kind that was not counted today reads as 0; no key has to be created first.
    EXPECT_EQ(PrefsMission::processDailyMission(MissionType::enter_classic_mode), 0);
    PrefsMission::UpdateDailyRequestComplete();
    PrefsMission::UpdateDailyRequestComplete();
    EXPECT_EQ(PrefsMission::processDailyMission(MissionType::daily_quest_complete), 2);
    // An older day's counter stays under its own key.
    Platform::Prefs::SetInt("daily_quest_complete01/01/2020", 5);
    EXPECT_EQ(PrefsMission::processDailyMission(MissionType::daily_quest_complete), 2);
    EXPECT_EQ(Platform::Prefs::GetInt("daily_quest_complete01/01/2020"), 5);
    Platform::Prefs::Close();
}

}  // namespace
