// Play periods, their combination and ranking, and the daily reminders they lead to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/JsonDataStorage.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/LocalNotifications.h"
#include "platform/io/Prefs.h"
#include "services/AndroidNotificationManager.h"
#include "services/NotificationController.h"
#include "services/NotificationDailySchedule.h"
#include "support/TestWorld.h"

using namespace Packs::NotificationManager;
using Platform::LocalDateTime;

namespace {

// Drives NotificationDailySchedule with a clock set by hand and reads back the reminders it
// writes. A play period is a start and a length; pausing or quitting records the current one,
// combines periods close in time of day, ranks them by length and schedules reminders at the best
// two times. MakeSchedule fixes the start of the run, and a test then moves now forward before it
// triggers the next step. Periods go through the JSON storage, reminders through the manager to a
// store in the test's folder. The third argument of At is the day, not seconds.
LocalDateTime At(int hour, int minute, int day = 24) { return LocalDateTime::FromParts(2026, 12, day, hour, minute); }
constexpr int64_t kMinute = LocalDateTime::kMinute;

// The members depend on their order: manager is built from world and channel. The two lambdas read
// language and now at the time of the call, so a test changes either by plain assignment.
struct ScheduleFixture : ::testing::Test {
    ScheduleFixture() {
        Platform::Prefs::Open(world.DataFolder());
        storage.fileName = "game.json";
        channel.SetName("Reminders");
        channel.chanelId = "daily";
        setting.pushId = 7;
        setting.pushSettings = {{"English", {{"Come back", "Blocks are waiting"}}},
                                {"German", {{"Komm zurück", "Die Blöcke warten"}}}};
        enable.SetName("Reminders on");
        enable.sourceData.objTarget = &storage;
        enable.defaultValue = true;
        RegisterTypes();
    }
    ~ScheduleFixture() override { Platform::Prefs::Close(); }
    static void RegisterTypes() { NotificationDailySchedule::RegisterSavedTypes(); }

    // Builds the component on an inactive object so that its fields are set before activation
    // starts it. The time is set first because the run's period begins at start: with 08:50 here
    // and a pause at 09:00, the recorded period is 08:50 for 10 minutes.
    NotificationDailySchedule& MakeSchedule(LocalDateTime start) {
        now = start;
        auto& object = world.Create("Reminders");
        object.SetActive(false);
        auto& schedule = object.AddComponent<NotificationDailySchedule>();
        schedule.dataStore.objTarget = &storage;
        schedule.notificationManager = &manager;
        schedule.notificationSetting = &setting;
        schedule.instanceObject = &instance;
        schedule.enableNotification = &enable;
        object.SetActive(true);
        return schedule;
    }
    // Opens the folder through a second LocalNotifications, so the result is what was written and
    // not what manager holds in memory.
    std::vector<Platform::ScheduledNotification> Scheduled() {
        return Platform::LocalNotifications(world.DataFolder()).Read()->notifications;
    }

    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    AndroidChanelSetting channel;
    CustomNotificationSetting setting;
    Packs::DataManager::SavedDataBoolObject enable;
    NotificationDailyScheduleInstance instance;
    std::string language = "English";
    AndroidNotificationManager manager{channel, std::make_unique<Platform::LocalNotifications>(world.DataFolder()),
                                       [this] { return language; }};
    LocalDateTime now;
    const Platform::ScopedLocalClock clock{[this] { return now; }};
};

TEST_F(ScheduleFixture, TheFirstRunStoresTheTwoDefaultPeriods) {
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 50));
    ASSERT_EQ(schedule.GetSessions().size(), 2u);
    EXPECT_EQ(schedule.GetSessions()[0].time, At(12, 30));
    EXPECT_EQ(schedule.GetSessions()[1].time, At(20, 30));
    EXPECT_EQ(schedule.GetSessions()[0].length, 3 * kMinute);
    EXPECT_EQ(instance.Instance.Get(), &schedule);
}

// The pause at 09:00 adds 08:50 with 10 minutes, which outranks the two defaults of 3 minutes;
// between those equals the earlier time comes first. Only the two best become reminders, so 20:30
// gets none. The earliest allowed time is 10:00, so 08:50 moves to the 25th while 12:30 stays on
// the 24th.
TEST_F(ScheduleFixture, TheFirstPauseSchedulesTheTwoBestTimesNotWithinTheNextHour) {
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 50));
    now = At(9, 0);
    schedule.OnApplicationPause(true);
    const auto ranked = schedule.GetTopTimeOfDay();
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].first, (8 * 60 + 50) * kMinute);
    EXPECT_EQ(ranked[0].second, 10 * kMinute);
    EXPECT_EQ(ranked[1].first, (12 * 60 + 30) * kMinute);
    EXPECT_EQ(ranked[2].first, (20 * 60 + 30) * kMinute);
    const auto reminders = Scheduled();
    ASSERT_EQ(reminders.size(), 2u);
    EXPECT_EQ(reminders[0].fireTime, At(8, 50, 25)) << "today's 08:50 is before 10:00";
    EXPECT_EQ(reminders[1].fireTime, At(12, 30));
    for (const auto& reminder : reminders) {
        EXPECT_EQ(reminder.repeatMilliseconds, LocalDateTime::kDay);
        EXPECT_EQ(reminder.smallIcon, "icon_0");
        EXPECT_EQ(reminder.largeIcon, "icon_0");
        EXPECT_EQ(reminder.channel, "daily");
        EXPECT_EQ(reminder.title, "Come back");
    }
    // Their own identifiers, so the second does not replace the first.
    EXPECT_EQ(reminders[0].id, 7);
    EXPECT_EQ(reminders[1].id, 8);
}

TEST_F(ScheduleFixture, ResumingRecordsNothing) {
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 50));
    now = At(9, 0);
    schedule.OnApplicationPause(false);
    EXPECT_EQ(schedule.GetSessions().size(), 2u);
    EXPECT_TRUE(Scheduled().empty());
}

// The start stays 08:50 for the whole run, so the call at 09:30 finds the entry made at 09:00 and
// puts 40 minutes in place of 10 instead of adding a fourth period.
TEST_F(ScheduleFixture, ASecondPauseReplacesTheRunsPeriodAndKeepsTheLongerLength) {
    Platform::LogCapture log;
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 50));
    now = At(9, 0);
    schedule.AddSessionData();
    now = At(9, 30);
    schedule.AddSessionData();
    ASSERT_EQ(schedule.GetSessions().size(), 3u);
    EXPECT_EQ(schedule.GetSessions()[2].length, 40 * kMinute);
    EXPECT_TRUE(log.Contains("NT Add Data: 2026-12-24 08:50:00=>00:10:00"));
    EXPECT_TRUE(log.Contains("NT Replace Data: 2026-12-24 08:50:00=>00:40:00"));
    // The start is 5 seconds off, so it counts as the same period; its 2 minutes are shorter than
    // the stored 40 and change nothing.
    schedule.AddData(SessionData(At(8, 50).Plus(5 * LocalDateTime::kSecond), 2 * kMinute));
    EXPECT_EQ(schedule.GetSessions().size(), 3u) << "within 10 seconds is the same start";
    EXPECT_EQ(schedule.GetSessions()[2].length, 40 * kMinute);
}

// Distance is measured on time of day alone. The third argument puts 19:40 on the 23rd, a day
// before 19:10, yet they are 30 minutes apart by the clock and become one period: the longer one's
// date and start, with 5 and 20 minutes added to 25. The result is ordered by time of day too, so
// the entry of the 23rd sits between two of the 24th.
TEST_F(ScheduleFixture, PeriodsWithinAnHourCombineAtTheLongersStart) {
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 0));
    schedule.GetSessions().clear();
    schedule.AddData(SessionData(At(19, 10), 5 * kMinute));
    schedule.AddData(SessionData(At(19, 40, 23), 20 * kMinute));
    schedule.AddData(SessionData(At(23, 50), 1 * kMinute));
    schedule.AddData(SessionData(At(0, 10), 1 * kMinute));  // no wrap at midnight: far from 23:50
    const auto combined = schedule.GetCombinedSessions();
    ASSERT_EQ(combined.size(), 3u);
    EXPECT_EQ(combined[0].time, At(0, 10));
    EXPECT_EQ(combined[1].time, At(19, 40, 23));
    EXPECT_EQ(combined[1].length, 25 * kMinute);
    EXPECT_EQ(combined[2].time, At(23, 50));
    EXPECT_EQ(schedule.GetSessions().size(), 4u) << "the stored list is left as it was";
}

// With 5 minutes each neither is longer, and 10:30, the later of the pair, gives the start.
TEST_F(ScheduleFixture, EqualLengthsCombineAtTheSecondStart) {
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 0));
    schedule.GetSessions().clear();
    schedule.AddData(SessionData(At(10, 0), 5 * kMinute));
    schedule.AddData(SessionData(At(10, 30), 5 * kMinute));
    const auto combined = schedule.GetCombinedSessions();
    ASSERT_EQ(combined.size(), 1u);
    EXPECT_EQ(combined[0].time, At(10, 30));
}

// Two distances apply. At 100 minutes apart, 10:00 and 11:40 are too far to combine but too close
// for two reminders, so 11:40 is passed over despite ranking second and 18:00 takes its place.
TEST_F(ScheduleFixture, ACandidateTooCloseToAChosenTimeIsSkipped) {
    NotificationDailySchedule& schedule = MakeSchedule(At(6, 0));
    schedule.GetSessions().clear();
    schedule.AddData(SessionData(At(10, 0), 50 * kMinute));
    schedule.AddData(SessionData(At(11, 40), 40 * kMinute));  // 100 minutes after 10:00
    schedule.AddData(SessionData(At(18, 0), 30 * kMinute));
    const auto times = schedule.ChooseFireTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], At(10, 0));
    EXPECT_EQ(times[1], At(18, 0));
}

// The switch guards the scheduling only: the list still grows from 2 to 3.
TEST_F(ScheduleFixture, WithRemindersSwitchedOffThePauseRecordsButSchedulesNothing) {
    enable.SetValue(false);
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 50));
    now = At(9, 0);
    schedule.OnApplicationPause(true);
    EXPECT_EQ(schedule.GetSessions().size(), 3u);
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(ScheduleFixture, ResetDropsThePeriodsAndThisRun) {
    Platform::LogCapture log;
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 50));
    now = At(9, 0);
    schedule.AddSessionData();
    // The reset reaches the schedule through the shared instance object, which points to it since
    // activation, as the first test checks.
    instance.ResetNotice();
    EXPECT_TRUE(log.Contains("Notification Data Cleared!"));
    EXPECT_EQ(schedule.GetSessions().size(), 2u);
    schedule.AddSessionData();
    EXPECT_EQ(schedule.GetSessions().size(), 2u) << "the rest of the run is not recorded";
}

TEST_F(ScheduleFixture, ThePeriodsSurviveASaveAndALoad) {
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 50));
    now = At(9, 5);
    schedule.AddSessionData();
    storage.SaveData(true);
    // A second storage on the same file has nothing in memory, and an absent entry would give the
    // nullptr default, so the periods must come from disk.
    Packs::DataManager::BaseDataStorage::JsonDataStorage again;
    again.fileName = "game.json";
    auto loaded = again.GetData<std::shared_ptr<NotificationDailySchedule::Sessions>>("Sessions", nullptr);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->items.size(), 3u);
    EXPECT_EQ(loaded->items[2].time, At(8, 50));
    EXPECT_EQ(loaded->items[2].length, 15 * kMinute);
}

TEST_F(ScheduleFixture, TheTextsFollowTheSystemLanguageWithTheFirstAsFallback) {
    struct Case {
        const char* language;
        const char* title;
    };
    for (const Case& c : {Case{"German", "Komm zurück"}, Case{"English", "Come back"}, Case{"Finnish", "Come back"}}) {
        language = c.language;
        // The language is asked for again in each call. The identifier stays 7, so each reminder
        // replaces the last and the count remains 1.
        manager.ScheduleNotification(setting, At(12, 0), std::nullopt, "icon_0", "icon_0");
        ASSERT_EQ(Scheduled().size(), 1u);
        EXPECT_EQ(Scheduled()[0].title, c.title) << c.language;
        EXPECT_FALSE(Scheduled()[0].repeatMilliseconds.has_value());
    }
}

// The reminder scheduled first stands for one left by an earlier run. Activating the controller
// clears it, registers the channel and sets the pref to 1, so the asset has to be assigned while
// the object is inactive.
TEST_F(ScheduleFixture, TheControllerRegistersTheChannelOnceAndClearsOldReminders) {
    manager.ScheduleNotification(setting, At(12, 0), LocalDateTime::kDay, "icon_0", "icon_0");
    auto& object = world.Create("Notifications");
    object.SetActive(false);
    auto& controller = object.AddComponent<NotificationController>();
    Packs::NotificationManager::NotificationManager asset;
    asset.androidChanelSetting = &channel;
    controller.notificationManager.objTarget = &asset;
    object.SetActive(true);
    const auto book = Platform::LocalNotifications(world.DataFolder()).Read();
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->notifications.empty());
    ASSERT_EQ(book->channels.size(), 1u);
    EXPECT_EQ(book->channels[0].name, "Reminders") << "the channel shows the asset's own name";
    EXPECT_EQ(Platform::Prefs::GetInt("CreatedAndroidChannelNotification"), 1);
}

}  // namespace

namespace {

// Quitting does the work of a pause and also saves: the test never calls SaveData, yet a second
// storage finds the three periods in the file.
TEST_F(ScheduleFixture, QuittingRecordsThePeriodSchedulesAndWritesItAtOnce) {
    NotificationDailySchedule& schedule = MakeSchedule(At(8, 50));
    now = At(9, 0);
    Platform::Application::OnQuit().Invoke();
    EXPECT_EQ(schedule.GetSessions().size(), 3u);
    EXPECT_EQ(Scheduled().size(), 2u);
    Packs::DataManager::BaseDataStorage::JsonDataStorage again;
    again.fileName = "game.json";
    auto loaded = again.GetData<std::shared_ptr<NotificationDailySchedule::Sessions>>("Sessions", nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->items.size(), 3u);
}

}  // namespace
