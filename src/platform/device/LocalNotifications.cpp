// The notification book as JSON: {"channels": [...], "notifications": [...]}.
#include "platform/device/LocalNotifications.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace Platform {

namespace {
using nlohmann::json;

// Keeps channels and notifications in one JSON file and holds no copy in memory between calls.
// Each change takes a book from ReadForChange, edits it and hands it to Write, which replaces the
// whole file. A missing file reads as an empty book, while an unreadable one is first moved aside,
// so that the new book does not overwrite it. ToJson and FromJson must agree on the keys, since
// FromJson requires every one of them.
constexpr size_t kMaxFileBytes = 1 << 20;  // far more than any run schedules
constexpr int64_t kMaxImportance = 5;      // Android's highest
// 527,040 minutes, or about 31.6 billion milliseconds: too wide for 32 bits, so the product in
// FromJson relies on int64_t.
constexpr int64_t kMaxRepeatMinutes = 366 * 24 * 60;  // a year: the game repeats daily

json ToJson(const NotificationBook& book) {
    json channels = json::array();
    for (const NotificationChannel& c : book.channels) {
        channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    }
    json notifications = json::array();
    for (const ScheduledNotification& n : book.notifications) {
        // ToString writes whole seconds, so the milliseconds of fireTime do not survive a round
        // trip.
        json entry = {{"id", n.id},
                      {"channel", n.channel},
                      {"title", n.title},
                      {"text", n.text},
                      {"smallIcon", n.smallIcon},
                      {"largeIcon", n.largeIcon},
                      {"fireTime", n.fireTime.ToString()},
                      {"autoCancel", n.autoCancel}};
        // A daily repeat of 86,400,000 ms is stored as 1440. The key is written even for a single
        // firing, as null, because FromJson looks it up with at, which throws on a missing key.
        entry["repeatMinutes"] = n.repeatMilliseconds ? json(*n.repeatMilliseconds / LocalDateTime::kMinute) : json(nullptr);
        notifications.push_back(std::move(entry));
    }
    return {{"channels", channels}, {"notifications", notifications}};
}

// The field as a whole number in [min, max]; a wider one is damage, never cut to fit.
int64_t WholeNumberIn(const json& holder, const char* name, int64_t min, int64_t max) {
    const json& value = holder.at(name);
    // Stays empty for anything but an integer, so a string, or a number written as 3.0, is refused
    // below.
    std::optional<int64_t> number;
    // Unsigned is tested first because is_number_integer is true for unsigned values as well.
    // Without the limit, 18446744073709551615 would turn into -1, which is a valid id.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) number = static_cast<int64_t>(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
        number = value.get<int64_t>();
    }
    if (!number || *number < min || *number > max) {
        // Only the first 40 characters go into the message, so that a long damaged value does not
        // flood the log.
        const std::string text = value.dump();
        throw std::runtime_error(std::string(name) + " " + (text.size() > 40 ? text.substr(0, 40) + "..." : text) +
                                 " is not a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return *number;
}

// Throws json errors on a wrong shape; the caller turns them into a message.
NotificationBook FromJson(const json& root) {
    NotificationBook book;
    for (const json& c : root.at("channels")) {
        book.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                 c.at("description").get<std::string>(),
                                 static_cast<int>(WholeNumberIn(c, "importance", 0, kMaxImportance))});
    }
    for (const json& n : root.at("notifications")) {
        ScheduledNotification entry;
        // The range check comes before the cast, so the narrowing to int cannot change the value.
        entry.id = static_cast<int>(WholeNumberIn(n, "id", INT32_MIN, INT32_MAX));
        entry.channel = n.at("channel").get<std::string>();
        entry.title = n.at("title").get<std::string>();
        entry.text = n.at("text").get<std::string>();
        entry.smallIcon = n.at("smallIcon").get<std::string>();
        entry.largeIcon = n.at("largeIcon").get<std::string>();
        const auto fire = LocalDateTime::Parse(n.at("fireTime").get<std::string>());
        // Thrown as an ordinary exception so that Read reports it in the same way as a JSON error.
        if (!fire) throw std::runtime_error("a fire time is not yyyy-MM-dd HH:mm:ss");
        entry.fireTime = *fire;
        // The lower bound of 1 refuses a stored 0, which would be a repeat without an interval.
        if (!n.at("repeatMinutes").is_null())
            entry.repeatMilliseconds = WholeNumberIn(n, "repeatMinutes", 1, kMaxRepeatMinutes) * LocalDateTime::kMinute;
        entry.autoCancel = n.at("autoCancel").get<bool>();
        book.notifications.push_back(std::move(entry));
    }
    return book;
}
}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path folder) : _file(std::move(folder) / kFileName) {}

std::optional<NotificationBook> LocalNotifications::Read(std::string* error) const {
    // Passing an error_code keeps exists from throwing.
    std::error_code missing;
    if (!std::filesystem::exists(_file, missing)) return NotificationBook{};
    // A pipe, a device or a folder in its place is refused without waiting on it.
    const FileRead read = ReadFileChecked(_file);
    const std::optional<std::string> bytes = read.Ok() ? std::optional<std::string>(read.bytes) : std::nullopt;
    std::string reason;
    // The size is tested before any parsing; a file of exactly 1,048,576 bytes still passes.
    if (!bytes) reason = "cannot be read (" + read.error + ")";
    else if (bytes->size() > kMaxFileBytes) reason = "is too large";
    else {
        try {
            // Malformed text, a missing key, a wrong type and a number out of range all throw
            // types derived from std::exception, so one catch covers them and no half-filled book
            // gets out.
            return FromJson(json::parse(*bytes));
        } catch (const std::exception& e) {
            reason = std::string("is damaged: ") + e.what();
        }
    }
    if (error) *error = _file.string() + " " + reason;
    return std::nullopt;
}

std::optional<NotificationBook> LocalNotifications::ReadForChange() const {
    std::string error;
    // A file that does not exist yet also returns here, as an empty book, so the first change
    // needs no special case.
    if (std::optional<NotificationBook> book = Read(&error)) return book;
    // Kept for a look, beside any kept before; the service goes on with an empty book, as a
    // reinstall would.
    std::string why;
    // Must come before any Write, which would replace the damaged content.
    if (const std::optional<std::filesystem::path> aside = MoveAside(_file, "damaged", &why)) {
        Log::Error("Reminders: " + error + "; kept as " + aside->filename().string());
        return NotificationBook{};
    }
    Log::Error("Reminders: " + error + "; it cannot be moved aside (" + why + "), so it is left as it is and not changed");
    // Tells the callers to stop: each returns without writing, and the log line is the only trace
    // of the dropped change.
    return std::nullopt;
}

void LocalNotifications::Write(const NotificationBook& book) const {
    // This result is not looked at; the outcome that counts is that of WriteFileAtomic, whose
    // failure is logged.
    std::error_code ignored;
    std::filesystem::create_directories(_file.parent_path(), ignored);
    std::string error;
    if (!WriteFileAtomic(_file, ToJson(book).dump(2) + "\n", &error)) Log::Error("Reminders: cannot write " + _file.string() + ": " + error);
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::optional<NotificationBook> book = ReadForChange();
    if (!book) return;
    // Registering an id again replaces the channel, name and importance included, and moves it to
    // the end.
    std::erase_if(book->channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    book->channels.push_back(channel);
    Write(*book);
}

void LocalNotifications::Send(const ScheduledNotification& notification) {
    std::optional<NotificationBook> book = ReadForChange();
    if (!book) return;
    // Removing before adding leaves one entry per id, in order of last sending: with 1, 2 and 3 in
    // the book, sending 2 again gives 1, 3, 2.
    std::erase_if(book->notifications, [&](const ScheduledNotification& n) { return n.id == notification.id; });
    book->notifications.push_back(notification);
    Write(*book);
}

void LocalNotifications::Cancel(int id) {
    std::optional<NotificationBook> book = ReadForChange();
    if (!book) return;
    // An unknown id removes nothing and is no error; the file is written again all the same.
    std::erase_if(book->notifications, [id](const ScheduledNotification& n) { return n.id == id; });
    Write(*book);
}

void LocalNotifications::CancelAll() {
    std::optional<NotificationBook> book = ReadForChange();
    if (!book) return;
    // Channels stay registered; only the notifications go.
    book->notifications.clear();
    Write(*book);
}

}  // namespace Platform
