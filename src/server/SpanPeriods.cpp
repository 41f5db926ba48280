// Calendar arithmetic for the boards' periods, through the C library's broken-down time.
#include "server/SpanPeriods.h"

#include <ctime>
#include <cstdio>

namespace BrickVolley::Server {

namespace {
// Turns a moment into the ids and end times of its day, week and month. PeriodsAt splits the
// moment into calendar fields, Join makes each boundary by arithmetic on those fields, and DateId
// splits a boundary again to print it. The same localTime flag has to reach all three steps, or
// ids and ends would disagree.
std::tm Split(time_t t, bool localTime) {
    std::tm parts{};
    if (localTime) {
        localtime_r(&t, &parts);
    } else {
        gmtime_r(&t, &parts);
    }
    return parts;
}

// Midnight of the given calendar day (days may overflow; the C library normalises them).
int64_t Join(int year, int month, int day, bool localTime) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month;
    parts.tm_mday = day;
    // -1 lets mktime work out daylight saving for that date; a fixed 0 would put summer midnights
    // an hour off.
    parts.tm_isdst = -1;
    return localTime ? static_cast<int64_t>(std::mktime(&parts)) : static_cast<int64_t>(timegm(&parts));
}

std::string DateId(char prefix, int64_t midnight, bool localTime, bool withDay) {
    const std::tm parts = Split(static_cast<time_t>(midnight), localTime);
    char text[40];
    if (withDay) {
        std::snprintf(text, sizeof text, "%c%04d%02d%02d", prefix, parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    } else {
        std::snprintf(text, sizeof text, "%c%04d%02d", prefix, parts.tm_year + 1900, parts.tm_mon + 1);
    }
    return text;
}
}  // namespace

SpanPeriods PeriodsAt(SystemClock::time_point now, bool localTime) {
    const time_t t = SystemClock::to_time_t(now);
    const std::tm today = Split(t, localTime);
    const int year = today.tm_year + 1900;
    // tm_wday counts from Sunday as 0: Thursday 24 December 2026 gives (4 + 6) % 7 = 3, so its
    // week starts on the 21st, while a Sunday gives 6.
    const int daysSinceMonday = (today.tm_wday + 6) % 7;

    const int64_t dayStart = Join(year, today.tm_mon, today.tm_mday, localTime);
    const int64_t weekStart = Join(year, today.tm_mon, today.tm_mday - daysSinceMonday, localTime);
    const int64_t monthStart = Join(year, today.tm_mon, 1, localTime);

    SpanPeriods periods;
    // The end is the next calendar midnight rather than 86400 seconds on, because a day with a
    // clock change is shorter or longer.
    periods[0] = {DateId('d', dayStart, localTime, true), Join(year, today.tm_mon, today.tm_mday + 1, localTime)};
    periods[1] = {DateId('w', weekStart, localTime, true),
                  Join(year, today.tm_mon, today.tm_mday - daysSinceMonday + 7, localTime)};
    periods[2] = {DateId('m', monthStart, localTime, false), Join(year, today.tm_mon + 1, 1, localTime)};
    periods[3] = {"all", 0};
    return periods;
}

}  // namespace BrickVolley::Server
