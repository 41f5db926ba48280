// The daily diamond bonus: once per local day, remembered in the storage; a clock set back (or set
// far ahead once) resets the day last checked to today without paying, and no day pays twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Log.h"
#include "progression/DailyBonusManager.h"
#include "platform/device/LocalDateTime.h"
#include "progression/LocalDate.h"
#include "progression/PrefsMission.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents;
using DailyBonus::DailyBonusManager;
using Packs::DataManager::SavedStringSet;

namespace {

// Runs the bonus manager against a storage and a clock pinned to the fixture's date, and checks
// the balance after starts on chosen days. Activating a wired manager makes it compare today with
// the last day checked and with the set of paid days, then pay 300 diamonds or nothing. Assigning
// today moves the clock for the next start, so a test is a series of dates with the balance
// expected after them. The last tests cover the date type behind the stored keys and the clock it
// shares with the missions.
struct DailyBonusFixture : ::testing::Test {
    DailyBonusFixture() {
        storage.fileName = "save.json";
        diamonds.dataKey = "diamonds";
        // The balance before a first payment, so one bonus gives 20 + 300 = 320, two give 620 and
        // three give 920.
        diamonds.defaultValue = 20;
        diamonds.sourceData.objTarget = &storage;
    }
    // One start of the menu on the day the clock shows.
    void StartMenu() {
        Platform::SceneObject& object = world.Create("DailyBonus");
        // Kept inactive while the fields are filled in, because the bonus is checked when the
        // object is activated and needs the balance, the storage and the callback by then.
        object.SetActive(false);
        auto& manager = object.AddComponent<DailyBonusManager>();
        manager.currentDiamond = &diamonds;
        manager.dataStore.objTarget = &storage;
        manager.onRewardPaid.Bind([this](int amount) { paid.push_back(amount); });
        object.SetActive(true);
        // The object is destroyed and the frame finished here, so the next start meets a new
        // manager and can know earlier days only from the storage.
        object.Destroy();
        world.Step();
    }
    // Only for use after a start that has paid: without a stored set the default is null and there
    // is nothing to read values from.
    std::set<std::string> PaidDays() {
        return storage.GetData<std::shared_ptr<SavedStringSet>>(DailyBonusManager::kPaidDaysKey, nullptr)->values;
    }

    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataIntObject diamonds;
    LocalDate today{2026, 12, 24};
    // The function reads today whenever the clock is asked, so changing the field is enough to
    // travel in time. Noon keeps the date well away from midnight.
    const Platform::ScopedLocalClock clock{[this] { return Platform::LocalDateTime::FromParts(today.year, today.month, today.day, 12); }};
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
        // Two starts on each of the days, so a payment repeated within a day would push the sum
        // above 20 + 3 * 300 = 920. The last date also crosses into a new year.
        today = day;
        StartMenu();
        StartMenu();
    }
    EXPECT_EQ(diamonds.Value(), 20 + 3 * 300);
    EXPECT_EQ(PaidDays(), (std::set<std::string>{"12/24/2026", "12/25/2026", "01/01/2027"}));
}

TEST_F(DailyBonusFixture, AClockSetBackIsResetToTodayWithoutPayingAndPaysFromTomorrow) {
    today = {2026, 12, 25};
    StartMenu();
    Platform::LogCapture capture;
    today = {2026, 12, 20};
    StartMenu();
    // The second start on 12/20 finds that day already recorded by the reset, so it must not take
    // it for a new day and pay.
    StartMenu();
    EXPECT_EQ(diamonds.Value(), 320);
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Warning,
                                 "Daily bonus last checked on 12/25/2026, after today 12/20/2026: the clock was set back; "
                                 "the next bonus comes tomorrow"));
    struct Step {
        LocalDate day;
        int diamonds;  // after the menu opened on that day
    };
    // Starting from 320, 12/21 is new and gives 620. 12/25 is later than 12/21 but already in the
    // paid set. 2025 lies before the last day checked, so it only resets, and 12/26 is then both
    // later and unpaid: 620 + 300 = 920.
    const Step steps[] = {
        {{2026, 12, 21}, 620},  // the day after the reset
        {{2026, 12, 25}, 620},  // paid before the clock went back: never twice
        {{2025, 12, 31}, 620},  // back again: reset, nothing paid
        {{2026, 12, 26}, 920},
    };
    for (const Step& step : steps) {
        today = step.day;
        StartMenu();
        EXPECT_EQ(diamonds.Value(), step.diamonds) << step.day.ToKey();
    }
}

TEST_F(DailyBonusFixture, OneRunWithTheClockFarAheadDoesNotStopTheBonusNorPaysTwice) {
    // A file from a run at 2099, written before the day last checked was kept: the paid days only.
    auto days = std::make_shared<SavedStringSet>();
    days->values = {"12/23/2026", "01/01/2099"};
    // The storage is handed the record through its base type, while readers ask for SavedStringSet
    // again.
    storage.SetData(DailyBonusManager::kPaidDaysKey, std::shared_ptr<Packs::DataManager::SavedRecord>(days));
    storage.SaveData(true);
    Packs::DataManager::BaseDataStorage::JsonDataStorage reloaded;
    reloaded.fileName = "save.json";
    // Makes sure the set survives the trip through the file before the bonus is judged on it.
    ASSERT_EQ(reloaded.GetData<std::shared_ptr<SavedStringSet>>(DailyBonusManager::kPaidDaysKey, nullptr)->values,
              days->values);
    struct Step {
        LocalDate day;
        int diamonds;
    };
    // With no last day stored, the paid day in 2099 stands in for it, so 12/24 is only a reset.
    // Later 2099 pays nothing but still becomes the last day checked, which is why both visits to
    // 12/26 are resets without pay. 12/27 follows a reset and is unpaid, so 320 + 300 = 620.
    const Step steps[] = {
        {{2026, 12, 24}, 20},   // reset to today
        {{2026, 12, 25}, 320},  // and paid from tomorrow
        {{2099, 1, 1}, 320},    // the clock ahead again: that day was paid once already
        {{2026, 12, 26}, 320},  // back: reset
        {{2099, 1, 1}, 320},
        {{2026, 12, 26}, 320},  // swinging the clock pays nothing
        {{2026, 12, 27}, 620},
    };
    for (const Step& step : steps) {
        today = step.day;
        StartMenu();
        EXPECT_EQ(diamonds.Value(), step.diamonds) << step.day.ToKey();
    }
    storage.SaveData(false);
    Packs::DataManager::BaseDataStorage::JsonDataStorage again;
    again.fileName = "save.json";
    EXPECT_EQ(again.GetData<std::string>(DailyBonusManager::kLastCheckedDayKey, ""), "12/27/2026") << "kept across starts";
}

TEST_F(DailyBonusFixture, StoredTextsThatAreNoDateAreIgnored) {
    auto days = std::make_shared<SavedStringSet>();
    // The last text is the risky one: read leniently it would be a day in the year 9999, later
    // than today, and the start would reset instead of paying. Getting 320 shows it was dropped.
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
    // The balance has to move to the fresh storage too. It then starts at 20 again and ends at
    // 320; left on the old storage it would have gone from 320 to 620.
    diamonds.sourceData.objTarget = &fresh;
    Platform::SceneObject& object = world.Create("DailyBonus");
    object.SetActive(false);
    auto& manager = object.AddComponent<DailyBonusManager>();
    manager.currentDiamond = &diamonds;
    manager.dataStore.objTarget = &fresh;
    object.SetActive(true);
    EXPECT_EQ(diamonds.Value(), 320);
}

TEST(LocalDate, KeysReadAndWriteAsMonthDayYear) {
    EXPECT_EQ((LocalDate{2026, 1, 5}).ToKey(), "01/05/2026");
    EXPECT_EQ(LocalDate::FromKey("02/29/2028"), (LocalDate{2028, 2, 29}));
    // In order: no leap year, month 0, day 32, missing zeros, wrong separators, empty text,
    // letters. 2028 in the line above is a leap year, so its 29 February is accepted.
    for (const char* bad : {"02/29/2027", "00/10/2026", "12/32/2026", "1/5/2026", "12-24-2026", "", "ab/cd/efgh"})
        EXPECT_FALSE(LocalDate::FromKey(bad).has_value()) << bad;
    // Dates compare by year first. Their keys would sort the other way, since "12/31/2026" comes
    // after "01/01/2027" as text.
    EXPECT_LT((LocalDate{2026, 12, 31}), (LocalDate{2027, 1, 1}));
    EXPECT_EQ(LocalDate::FromKey(LocalDate::Today().ToKey()), LocalDate::Today());
}

TEST(LocalDate, TodayAndTheMissionDayFollowTheGamesOneClock) {
    Platform::LocalDateTime now = Platform::LocalDateTime::FromParts(2026, 12, 31, 23, 59, 59);
    const Platform::ScopedLocalClock clock([&now] { return now; });
    EXPECT_EQ(LocalDate::Today(), (LocalDate{2026, 12, 31}));
    EXPECT_EQ(Packs::Mission::PrefsMission::ToDayKeyKeyPref(), "12/31/2026");
    // One second past 23:59:59 on the last day of the year changes day, month and year together.
    // The bonus date and the mission key must turn at the same moment.
    now = now.Plus(Platform::LocalDateTime::kSecond);
    EXPECT_EQ(LocalDate::Today(), (LocalDate{2027, 1, 1})) << "midnight turns the day";
    EXPECT_EQ(Packs::Mission::PrefsMission::ToDayKeyKeyPref(), "01/01/2027");
}

}  // namespace
