// Lists the local-notification stand-in's book.
#include "app/RemindersCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "app/GameRunner.h"
#include "platform/device/LocalNotifications.h"

namespace BrickVolley {

namespace {
// The repeat interval is in milliseconds, and no value means a single firing. Exactly one day
// reads "daily"; other lengths are divided down to whole minutes, so 90 seconds prints "every 1
// min" and two days "every 2880 min".
std::string Repeat(const Platform::ScheduledNotification& n) {
    if (!n.repeatMilliseconds) return "once";
    if (*n.repeatMilliseconds == Platform::LocalDateTime::kDay) return "daily";
    return "every " + std::to_string(*n.repeatMilliseconds / Platform::LocalDateTime::kMinute) + " min";
}
}  // namespace

int RunReminders(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    const Platform::LocalNotifications service(ResolveDataDir(dataDir));
    std::string error;
    // An empty optional is a failure with its reason in error and ends in status 1; a book that
    // was read but holds no reminders is a success.
    const std::optional<Platform::NotificationBook> book = service.Read(&error);
    if (!book) {
        err << "brickvolley: " << error << "\n";
        return 1;
    }
    if (book->notifications.empty()) {
        out << "No reminders are scheduled (" << service.File().string() << ")\n";
        return 0;
    }
    // The book keeps the order they were sent in; a person reads them by when they come.
    std::vector<Platform::ScheduledNotification> byTime = book->notifications;
    // Stable, so reminders with the same fire time stay in the order they were sent in.
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const Platform::ScheduledNotification& a, const Platform::ScheduledNotification& b) {
                         return a.fireTime < b.fireTime;
                     });
    for (const Platform::ScheduledNotification& n : byTime) {
        out << n.fireTime.ToString() << "  " << Repeat(n) << "  #" << n.id << "  [" << n.channel << "]  " << n.title << ": "
            << n.text << "\n";
    }
    return 0;
}

void AddRemindersCommand(CLI::App& app, ToolAction& chosen) {
    // The option's storage is shared because parsing fills it after this function has returned.
    // The callback and the stored action each hold the pointer, so the string lives until the
    // action runs; chosen is captured by reference and must outlive parsing.
    auto dataDir = std::make_shared<std::string>();
    CLI::App* reminders = app.add_subcommand("reminders", "The scheduled reminders with their times");
    reminders->add_option("--data-dir", *dataDir, "The data folder (the game's own when not given)");
    reminders->callback([&chosen, dataDir] { chosen = [dataDir] { return RunReminders(*dataDir, std::cout, std::cerr); }; });
}

}  // namespace BrickVolley
