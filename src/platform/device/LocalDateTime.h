// A local date and time as the wall clock shows it, counted in milliseconds; arithmetic on it
// ignores clock changes, as a calendar does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Platform {

struct LocalDateTime {
    static constexpr int64_t kSecond = 1000;
    static constexpr int64_t kMinute = 60 * kSecond;
    static constexpr int64_t kHour = 60 * kMinute;
    static constexpr int64_t kDay = 24 * kHour;

    int64_t milliseconds = 0;  // since 1970-01-01 00:00 on the wall clock

    // The one wall clock of the game: every local-time read goes through it.
    static LocalDateTime Now();
    // Replaces the clock Now reads (tests set the time this way); an empty one restores the
    // device's. Not to be called while other threads read the time.
    static void SetClock(std::function<LocalDateTime()> clock);
    static LocalDateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // "yyyy-MM-dd HH:mm:ss" (seconds optional); nothing for anything else.
    static std::optional<LocalDateTime> Parse(const std::string& text);

    LocalDateTime Midnight() const;
    // Milliseconds since midnight.
    int64_t TimeOfDay() const;
    LocalDateTime Plus(int64_t ms) const { return {milliseconds + ms}; }
    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    // The date and time in a strftime pattern.
    std::string Format(const char* pattern) const;

    auto operator<=>(const LocalDateTime&) const = default;
};

// Sets the wall clock for as long as it lives, then gives the device's back (tests).
class ScopedLocalClock {
public:
    explicit ScopedLocalClock(std::function<LocalDateTime()> clock) { LocalDateTime::SetClock(std::move(clock)); }
    ~ScopedLocalClock() { LocalDateTime::SetClock({}); }
    ScopedLocalClock(const ScopedLocalClock&) = delete;
    ScopedLocalClock& operator=(const ScopedLocalClock&) = delete;
};

}  // namespace Platform
