// Wall-clock dates: the local time read once (or from the clock set in its place), then plain
// day arithmetic in UTC terms.
#include "platform/device/LocalDateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Platform {

namespace {
// Holds a date and time as one count of milliseconds since 1970, treating the local reading as if
// it were UTC, so that no time zone enters after the first read. Now asks the function held by
// Clock, or DeviceNow when that is empty. Parse checks its fields and hands them to FromParts; the
// getters, ToString and Format go back through DateOf and TimeOfDay. Days are split off by
// rounding down, so -1 ms belongs to 1969-12-31, where plain division would give day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

LocalDateTime DeviceNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The tm fields stop at whole seconds, so the milliseconds come from the same reading; a
    // second one could already be in the next second.
    const int64_t ms = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return LocalDateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                    local.tm_sec)
        .Plus(ms < 0 ? ms + 1000 : ms);
}

std::function<LocalDateTime()>& Clock() {
    // Built on the first call, so a clock can be set even while other statics are being
    // initialized.
    static std::function<LocalDateTime()> clock;
    return clock;
}

std::chrono::year_month_day DateOf(int64_t milliseconds) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days(FloorDiv(milliseconds, LocalDateTime::kDay))}};
}
}  // namespace

LocalDateTime LocalDateTime::Now() { return Clock() ? Clock()() : DeviceNow(); }

void LocalDateTime::SetClock(std::function<LocalDateTime()> clock) { Clock() = std::move(clock); }

LocalDateTime LocalDateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Nothing is checked here: a day past the month's end runs on, so 30 February 2023 counts as 2
    // March.
    const sys_days date = year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
    const int64_t days = date.time_since_epoch().count();
    return {days * kDay + hour * kHour + minute * kMinute + second * kSecond};
}

std::optional<LocalDateTime> LocalDateTime::Parse(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    // The last %c only matches when something follows the seconds, which makes the count 7.
    const int read = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &end);
    // "2024-05-01 10:30" reads 5 fields and leaves second at 0.
    if (read != 5 && read != 6) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return FromParts(year, month, day, hour, minute, second);
}

LocalDateTime LocalDateTime::Midnight() const { return {FloorDiv(milliseconds, kDay) * kDay}; }

// Stays within 0 and kDay - 1 before 1970 too: -1 minus -86,400,000 is 86,399,999, or 23:59:59.
int64_t LocalDateTime::TimeOfDay() const { return milliseconds - Midnight().milliseconds; }

int LocalDateTime::Year() const { return static_cast<int>(DateOf(milliseconds).year()); }
int LocalDateTime::Month() const { return static_cast<int>(static_cast<unsigned>(DateOf(milliseconds).month())); }
int LocalDateTime::Day() const { return static_cast<int>(static_cast<unsigned>(DateOf(milliseconds).day())); }

std::string LocalDateTime::ToString() const {
    const std::chrono::year_month_day date = DateOf(milliseconds);
    // For 3725 seconds the divisions below give 01:02:05.
    const int64_t rest = TimeOfDay() / kSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

std::string LocalDateTime::Format(const char* pattern) const {
    const int64_t rest = TimeOfDay() / kSecond;
    std::tm parts{};
    parts.tm_year = Year() - 1900;
    parts.tm_mon = Month() - 1;
    parts.tm_mday = Day();
    parts.tm_hour = static_cast<int>(rest / 3600);
    parts.tm_min = static_cast<int>(rest / 60 % 60);
    parts.tm_sec = static_cast<int>(rest % 60);
    char text[64];
    // strftime returns 0 when the result does not fit, leaving the buffer unspecified, so the
    // string is built from the length and comes out empty.
    const size_t length = std::strftime(text, sizeof text, pattern, &parts);
    return std::string(text, length);
}

}  // namespace Platform
