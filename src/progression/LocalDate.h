// A calendar day of the local clock, with the "MM/dd/yyyy" key that daily logic stores.
#pragma once

#include <compare>
#include <optional>
#include <string>

namespace Tolvaris::GameComponents {

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // Today on the game's wall clock (Platform::LocalDateTime::Now).
    static LocalDate Today();
    // "12/24/2026" -> 24 Dec 2026; nothing for any other text or an impossible day.
    static std::optional<LocalDate> FromKey(const std::string& key);
    // "MM/dd/yyyy", zero-padded.
    std::string ToKey() const;

    auto operator<=>(const LocalDate&) const = default;
};

}  // namespace Tolvaris::GameComponents
