// brickvolley reminders over a book written by the notification stand-in.
#include <gtest/gtest.h>

#include <sstream>

#include "app/RemindersCommand.h"
#include "platform/device/LocalNotifications.h"
#include "platform/io/Files.h"
#include "support/TestWorld.h"

namespace {

// Sends the reminders out of order, with two on the same day, so that both the date and the time
// of day decide the order of the list.
TEST(RemindersCommand, ListsEachReminderWithItsTimeInTimeOrder) {
    TestSupport::TempFolder folder;
    Platform::LocalNotifications service(folder.Path());
    Platform::ScheduledNotification n;
    n.id = 7;
    n.channel = "daily";
    n.title = "Come back";
    n.text = "Blocks are waiting";
    n.fireTime = Platform::LocalDateTime::FromParts(2026, 12, 25, 8, 50);
    // The repeat interval decides the second column: one day prints as "daily". The bracketed
    // "[daily]" is the channel, a separate field.
    n.repeatMilliseconds = Platform::LocalDateTime::kDay;
    service.Send(n);
    // The same object is sent again, so whatever is not set anew, such as the title, text and
    // channel, carries over to the next reminder.
    n.id = 8;
    n.fireTime = Platform::LocalDateTime::FromParts(2026, 12, 24, 12, 30);
    service.Send(n);
    n.id = 9;
    n.fireTime = Platform::LocalDateTime::FromParts(2026, 12, 25, 8, 45);
    // Without a repeat interval the reminder prints as "once".
    n.repeatMilliseconds.reset();
    service.Send(n);
    std::ostringstream out, err;
    EXPECT_EQ(BrickVolley::RunReminders(folder.Path().string(), out, err), 0);
    EXPECT_EQ(out.str(),
              "2026-12-24 12:30:00  daily  #8  [daily]  Come back: Blocks are waiting\n"
              "2026-12-25 08:45:00  once  #9  [daily]  Come back: Blocks are waiting\n"
              "2026-12-25 08:50:00  daily  #7  [daily]  Come back: Blocks are waiting\n");
    EXPECT_TRUE(err.str().empty());
}

// An empty folder is a normal case with status 0, while a book that can't be parsed gives status
// 1.
TEST(RemindersCommand, SaysWhenNothingIsScheduledAndFailsOnADamagedBook) {
    TestSupport::TempFolder folder;
    std::ostringstream out, err;
    EXPECT_EQ(BrickVolley::RunReminders(folder.Path().string(), out, err), 0);
    EXPECT_EQ(out.str().rfind("No reminders are scheduled", 0), 0u);
    // The array is never closed, so the text is not valid JSON.
    ASSERT_TRUE(Platform::WriteFileAtomic(folder.Path() / "reminders.json", "[1, 2"));
    // New streams keep the messages of the first run out of the check on the second.
    std::ostringstream out2, err2;
    EXPECT_EQ(BrickVolley::RunReminders(folder.Path().string(), out2, err2), 1);
    EXPECT_NE(err2.str().find("reminders.json is damaged"), std::string::npos);
}

// Takes the same empty case through the real command line, which covers the --data-dir option as
// well.
TEST(RemindersCommand, RunsFromTheCommandLine) {
    TestSupport::TempFolder folder;
    std::string output;
    EXPECT_EQ(TestSupport::RunBrickVolley("reminders --data-dir " + folder.Path().string(), &output), 0);
    EXPECT_NE(output.find("No reminders are scheduled"), std::string::npos);
}

}  // namespace
