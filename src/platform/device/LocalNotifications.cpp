// The notification book as JSON: {"channels": [...], "notifications": [...]}.
#include "platform/device/LocalNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace Platform {

namespace {
using nlohmann::json;

constexpr size_t kMaxFileBytes = 1 << 20;  // far more than any run schedules

json ToJson(const NotificationBook& book) {
    json channels = json::array();
    for (const NotificationChannel& c : book.channels) {
        channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    }
    json notifications = json::array();
    for (const ScheduledNotification& n : book.notifications) {
        json entry = {{"id", n.id},
                      {"channel", n.channel},
                      {"title", n.title},
                      {"text", n.text},
                      {"smallIcon", n.smallIcon},
                      {"largeIcon", n.largeIcon},
                      {"fireTime", n.fireTime.ToString()},
                      {"autoCancel", n.autoCancel}};
        entry["repeatMinutes"] = n.repeatMilliseconds ? json(*n.repeatMilliseconds / LocalDateTime::kMinute) : json(nullptr);
        notifications.push_back(std::move(entry));
    }
    return {{"channels", channels}, {"notifications", notifications}};
}

// Throws json errors on a wrong shape; the caller turns them into a message.
NotificationBook FromJson(const json& root) {
    NotificationBook book;
    for (const json& c : root.at("channels")) {
        book.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                 c.at("description").get<std::string>(), c.at("importance").get<int>()});
    }
    for (const json& n : root.at("notifications")) {
        ScheduledNotification entry;
        entry.id = n.at("id").get<int>();
        entry.channel = n.at("channel").get<std::string>();
        entry.title = n.at("title").get<std::string>();
        entry.text = n.at("text").get<std::string>();
        entry.smallIcon = n.at("smallIcon").get<std::string>();
        entry.largeIcon = n.at("largeIcon").get<std::string>();
        const auto fire = LocalDateTime::Parse(n.at("fireTime").get<std::string>());
        if (!fire) throw std::runtime_error("a fire time is not yyyy-MM-dd HH:mm:ss");
        entry.fireTime = *fire;
        if (const json& repeat = n.at("repeatMinutes"); !repeat.is_null())
            entry.repeatMilliseconds = repeat.get<int64_t>() * LocalDateTime::kMinute;
        entry.autoCancel = n.at("autoCancel").get<bool>();
        book.notifications.push_back(std::move(entry));
    }
    return book;
}
}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path folder) : _file(std::move(folder) / kFileName) {}

std::optional<NotificationBook> LocalNotifications::Read(std::string* error) const {
    std::error_code missing;
    if (!std::filesystem::exists(_file, missing)) return NotificationBook{};
    // A pipe, a device or a folder in its place is refused without waiting on it.
    const FileRead read = ReadFileChecked(_file);
    const std::optional<std::string> bytes = read.Ok() ? std::optional<std::string>(read.bytes) : std::nullopt;
    std::string reason;
    if (!bytes) reason = "cannot be read (" + read.error + ")";
    else if (bytes->size() > kMaxFileBytes) reason = "is too large";
    else {
        try {
            return FromJson(json::parse(*bytes));
        } catch (const std::exception& e) {
            reason = std::string("is damaged: ") + e.what();
        }
    }
    if (error) *error = _file.string() + " " + reason;
    return std::nullopt;
}

NotificationBook LocalNotifications::ReadForChange() const {
    std::string error;
    if (std::optional<NotificationBook> book = Read(&error)) return *book;
    // Kept for a look; the service goes on with an empty book, as a reinstall would.
    std::error_code ignored;
    std::filesystem::rename(_file, _file.string() + ".damaged", ignored);
    Log::Error("Reminders: " + error + "; kept as " + _file.filename().string() + ".damaged");
    return {};
}

void LocalNotifications::Write(const NotificationBook& book) const {
    std::error_code ignored;
    std::filesystem::create_directories(_file.parent_path(), ignored);
    std::string error;
    if (!WriteFileAtomic(_file, ToJson(book).dump(2) + "\n", &error)) Log::Error("Reminders: cannot write " + _file.string() + ": " + error);
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    NotificationBook book = ReadForChange();
    std::erase_if(book.channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    book.channels.push_back(channel);
    Write(book);
}

void LocalNotifications::Send(const ScheduledNotification& notification) {
    NotificationBook book = ReadForChange();
    std::erase_if(book.notifications, [&](const ScheduledNotification& n) { return n.id == notification.id; });
    book.notifications.push_back(notification);
    Write(book);
}

void LocalNotifications::Cancel(int id) {
    NotificationBook book = ReadForChange();
    std::erase_if(book.notifications, [id](const ScheduledNotification& n) { return n.id == id; });
    Write(book);
}

void LocalNotifications::CancelAll() {
    NotificationBook book = ReadForChange();
    book.notifications.clear();
    Write(book);
}

}  // namespace Platform
