// A stand-in for the phone's local-notification service: channels and scheduled notifications
// kept in a file of the data folder, which `brickvolley reminders` lists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/LocalDateTime.h"

namespace Platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // none 0, low 2, default 3, high 4
};

struct ScheduledNotification {
    int id = 0;  // a notification with the same id replaces the earlier one
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    LocalDateTime fireTime;
    std::optional<int64_t> repeatMilliseconds;  // none: fires once
    bool autoCancel = true;                     // removed when tapped
};

struct NotificationBook {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> notifications;  // in the order they were sent
};

class LocalNotifications {
public:
    static constexpr const char* kFileName = "reminders.json";

    // The file in folder; a missing folder is made on the first write.
    explicit LocalNotifications(std::filesystem::path folder);

    // Each change reads the file, changes it and writes it whole again. A file that cannot be read
    // (a wrong shape, a number out of its range) is kept aside as reminders.json.damaged-SECONDS
    // beside any kept before (logged) and the book starts empty; one that cannot be moved aside is
    // left alone and the change is not made.
    void RegisterChannel(const NotificationChannel& channel);
    void Send(const ScheduledNotification& notification);
    void Cancel(int id);
    void CancelAll();

    // The book on disk; nothing, with the reason in error, when it cannot be read.
    std::optional<NotificationBook> Read(std::string* error = nullptr) const;
    const std::filesystem::path& File() const { return _file; }

private:
    std::optional<NotificationBook> ReadForChange() const;
    void Write(const NotificationBook& book) const;

    std::filesystem::path _file;
};

}  // namespace Platform
