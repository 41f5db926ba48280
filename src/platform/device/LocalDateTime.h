// A local date and time as the wall clock shows it, counted in milliseconds; arithmetic on it
// ignores clock changes, as a calendar does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

struct LocalDateTime {
    static constexpr int64_t kSecond = 1000;
    static constexpr int64_t kMinute = 60 * kSecond;
    static constexpr int64_t kHour = 60 * kMinute;
    static constexpr int64_t kDay = 24 * kHour;

    int64_t milliseconds = 0;  // since 1970-01-01 00:00 on the wall clock

    static LocalDateTime Now();
    static LocalDateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // "yyyy-MM-dd HH:mm:ss" (seconds optional); nothing for anything else.
    static std::optional<LocalDateTime> Parse(const std::string& text);

    LocalDateTime Midnight() const;
    // Milliseconds since midnight.
    int64_t TimeOfDay() const;
    LocalDateTime Plus(int64_t ms) const { return {milliseconds + ms}; }
    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;

    auto operator<=>(const LocalDateTime&) const = default;
};

}  // namespace Platform
