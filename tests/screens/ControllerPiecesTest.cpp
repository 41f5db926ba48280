// The win-count report and the level loader's moves.
#include <gtest/gtest.h>

#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "screens/ActionByWinCount.h"
#include "screens/LevelLoaderHelper.h"
#include "support/TestWorld.h"

namespace {

using GameComponents::AutoReportWinCount::ActionByWinCount;

// Checks two pieces that both work on a saved integer: the report that fires on every nth win, and
// the loader that steps the level index. Each test points its component at a SavedInt of its own,
// drives it through SetValue or the loader's moves, and reads back what was reported or stored.
struct SavedInt {
    SavedInt() {
        storage.fileName = "pieces.json";
        value.SetName("Value");
        value.sourceData.objTarget = &storage;
    }
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject value;
};

TEST(ActionByWinCount, ReportsEveryNthWinAndNeverWhenSwitchedOff) {
    struct Case {
        int every;
        std::vector<int> reported;
    };
    for (const Case& c : {Case{3, {3, 6, 9, 0}}, Case{0, {}}, Case{-2, {}}}) {
        SavedInt wins;
        TestSupport::TestWorld world;
        auto& object = world.Create("report");
        // Inactive while the fields are set, so that enabling the report already finds its win
        // count and rate.
        object.SetActive(false);
        auto& report = object.AddComponent<ActionByWinCount>();
        report.winCount = &wins.value;
        report.levelsWinThenShowRate = c.every;
        object.SetActive(true);
        std::vector<int> reported;
        report.actionReport.Bind([&reported](int count) { reported.push_back(count); });
        world.Step();
        for (int count = 1; count <= 10; ++count) wins.value.SetValue(count);
        // Zero is a multiple of three, so rate 3 ends its list with this 0.
        wins.value.SetValue(0);
        EXPECT_EQ(reported, c.reported) << "every " << c.every;
        // The value 3 would count for the first case, so an unchanged list shows that disabling
        // stops the reports.
        report.Owner().SetActive(false);
        wins.value.SetValue(3);
        EXPECT_EQ(reported, c.reported) << "a disabled report stays silent";
    }
}

TEST(LevelLoaderHelper, PreviousLevelStopsAtTheFirstAndNextCounts) {
    SavedInt level;
    TestSupport::TestWorld world;
    auto& loader = world.Create("loader").AddComponent<Tolvaris::GameComponents::AutoPlayLastLevel::LevelLoaderHelper>();
    loader.levelIndex = &level.value;
    level.value.SetValue(0);
    loader.PrevLevel();
    EXPECT_EQ(level.value.Value(), 0);
    loader.NextLevel();
    loader.NextLevel();
    EXPECT_EQ(level.value.Value(), 2);
    loader.PrevLevel();
    EXPECT_EQ(level.value.Value(), 1);
}

}  // namespace
