// Reading and writing day keys.
#include "progression/LocalDate.h"

#include <cstdio>

#include "platform/device/LocalDateTime.h"

namespace Tolvaris::GameComponents {

namespace {
// Converts between calendar days and ten-character keys, month first. FromKey checks the shape,
// then the digits, then the calendar, so ToKey writes the same text back for a day it returned.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}
}  // namespace

LocalDate LocalDate::Today() {
    const Platform::LocalDateTime now = Platform::LocalDateTime::Now();
    return {now.Year(), now.Month(), now.Day()};
}

std::optional<LocalDate> LocalDate::FromKey(const std::string& key) {
    if (key.size() != 10 || key[2] != '/' || key[5] != '/') return std::nullopt;
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
        // std::stoi would throw on letters and accept a sign or leading spaces, so only digits get
        // through.
        if (key[i] < '0' || key[i] > '9') return std::nullopt;
    }
    auto number = [&key](size_t from, size_t count) { return std::stoi(key.substr(from, count)); };
    const LocalDate date{number(6, 4), number(0, 2), number(3, 2)};
    // The month test comes first because DaysIn indexes its table with month - 1; 02/29/2026
    // fails, 02/29/2024 passes.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysIn(date.year, date.month)) return std::nullopt;
    return date;
}

std::string LocalDate::ToKey() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
    return text;
}

}  // namespace Tolvaris::GameComponents
