// The daily diamond bonus: once per local day, remembered in the storage, never paid again for a
// day before one already paid (a clock set back).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Log.h"
#include "progression/DailyBonusManager.h"
#include "progression/LocalDate.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents;
using DailyBonus::DailyBonusManager;
using Packs::DataManager::SavedStringSet;

namespace {

// Plays menu starts on chosen days and checks when the bonus of 300 diamonds is paid. Each start
// builds a new DailyBonusManager, so only the storage carries the paid days from one start to the
// next. The today member acts as the clock: a test sets it and then calls StartMenu. A day is paid
// only if it is later than every readable date already stored.
struct DailyBonusFixture : ::testing::Test {
    DailyBonusFixture() {
        storage.fileName = "save.json";
        diamonds.dataKey = "diamonds";
        // Balances in the tests build on this 20: one payment gives 320, two give 620.
        diamonds.defaultValue = 20;
        diamonds.sourceData.objTarget = &storage;
    }
    // One start of the menu on the day the clock shows.
    void StartMenu() {
        Platform::SceneObject& object = world.Create("DailyBonus");
        // The object stays inactive while its pointers and callbacks are set, because activating
        // it is what runs the bonus check.
        object.SetActive(false);
        auto& manager = object.AddComponent<DailyBonusManager>();
        manager.currentDiamond = &diamonds;
        manager.dataStore.objTarget = &storage;
        // The lambda reads the fixture's member when it is called, so changing today before a
        // start is enough.
        manager.today = [this] { return today; };
        manager.onRewardPaid.Bind([this](int amount) { paid.push_back(amount); });
        object.SetActive(true);
        object.Destroy();
        // Finishes the frame, so that the destroyed object is gone before the next start creates
        // its own.
        world.Step();
    }
    std::set<std::string> PaidDays() {
        // Call this only after a payment: with no stored set the default is a null pointer, and
        // reading values from it would crash.
        return storage.GetData<std::shared_ptr<SavedStringSet>>(DailyBonusManager::kPaidDaysKey, nullptr)->values;
    }

    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject diamonds;
    LocalDate today{2026, 12, 24};
    std::vector<int> paid;  // the amounts shown to the player
};

TEST_F(DailyBonusFixture, FirstStartPaysOnceAndShowsIt) {
    StartMenu();
    EXPECT_EQ(diamonds.Value(), 320);
    EXPECT_EQ(paid, std::vector<int>{300});
    EXPECT_EQ(PaidDays(), std::set<std::string>{"12/24/2026"});
    EXPECT_FALSE(storage.DataChanged());  // already on the disk: a crash now cannot pay the day again
    StartMenu();
    EXPECT_EQ(diamonds.Value(), 320);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(DailyBonusFixture, EachNewDayPaysAgain) {
    for (const LocalDate day : {LocalDate{2026, 12, 24}, LocalDate{2026, 12, 25}, LocalDate{2027, 1, 1}}) {
        today = day;
        StartMenu();
        StartMenu();
    }
    // Three different days with two starts each pay three times, 20 + 900 = 920; the second start
    // of a day adds nothing.
    EXPECT_EQ(diamonds.Value(), 20 + 3 * 300);
    EXPECT_EQ(PaidDays(), (std::set<std::string>{"12/24/2026", "12/25/2026", "01/01/2027"}));
}

TEST_F(DailyBonusFixture, AClockSetBackPaysNothingUntilANewDayComes) {
    today = {2026, 12, 25};
    StartMenu();
    Platform::LogCapture capture;
    // The last day shows why the dates must be compared as dates: as text, "12/31/2025" sorts
    // after the paid "12/25/2026" and would be paid although it lies a year back.
    for (const LocalDate day : {LocalDate{2026, 12, 20}, LocalDate{2026, 12, 21}, LocalDate{2025, 12, 31}}) {
        today = day;
        StartMenu();
    }
    EXPECT_EQ(diamonds.Value(), 320);
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Warning, "Daily bonus already paid on 12/25/2026, after today 12/20/2026: the clock was set back"));
    today = {2026, 12, 26};
    StartMenu();
    EXPECT_EQ(diamonds.Value(), 620);
}

TEST_F(DailyBonusFixture, StoredTextsThatAreNoDateAreIgnored) {
    auto days = std::make_shared<SavedStringSet>();
    // The second text has the right pattern but no such month or day. The third has one character
    // too many; if it were read as the year 9999, no later day could be paid.
    days->values = {"garbage", "13/40/2030", "12/31/9999x"};
    storage.SetData(DailyBonusManager::kPaidDaysKey, std::shared_ptr<Packs::DataManager::SavedRecord>(days));
    StartMenu();
    EXPECT_EQ(diamonds.Value(), 320);
}

TEST_F(DailyBonusFixture, ALostDataFilePaysTheDayAgain) {
    StartMenu();
    for (const auto& file : std::filesystem::directory_iterator(world.DataFolder())) std::filesystem::remove_all(file.path());
    Packs::DataManager::BaseDataStorage::JsonDataStorage fresh;
    fresh.fileName = "save.json";
    diamonds.sourceData.objTarget = &fresh;
    // Wired by hand because StartMenu uses the fixture's own storage. No onRewardPaid is bound
    // here, so the payment must also work without a listener.
    Platform::SceneObject& object = world.Create("DailyBonus");
    object.SetActive(false);
    auto& manager = object.AddComponent<DailyBonusManager>();
    manager.currentDiamond = &diamonds;
    manager.dataStore.objTarget = &fresh;
    manager.today = [this] { return today; };
    object.SetActive(true);
    // The balance was lost with the file as well, so it starts again from the default: 20 + 300,
    // not 320 + 300.
    EXPECT_EQ(diamonds.Value(), 320);
}

TEST(LocalDate, KeysReadAndWriteAsMonthDayYear) {
    EXPECT_EQ((LocalDate{2026, 1, 5}).ToKey(), "01/05/2026");
    // 2028 is a leap year, so this day exists; the same day in 2027 heads the list of rejected
    // texts.
    EXPECT_EQ(LocalDate::FromKey("02/29/2028"), (LocalDate{2028, 2, 29}));
    // The others fail on month zero, day 32, missing leading zeros, wrong separators, no text at
    // all, and letters in place of digits.
    for (const char* bad : {"02/29/2027", "00/10/2026", "12/32/2026", "1/5/2026", "12-24-2026", "", "ab/cd/efgh"})
        EXPECT_FALSE(LocalDate::FromKey(bad).has_value()) << bad;
    // The year counts first: the last day of 2026 comes before the first of 2027, although its
    // month and day are larger.
    EXPECT_LT((LocalDate{2026, 12, 31}), (LocalDate{2027, 1, 1}));
    EXPECT_EQ(LocalDate::FromKey(LocalDate::Today().ToKey()), LocalDate::Today());
}

}  // namespace
