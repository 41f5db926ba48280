// Checks for numeric options: a number in its range, refused with a message people can read.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>

namespace BrickVolley {

// The most frames a run may be given: about 4.6 hours of game at 60 frames a second.
inline constexpr int kMaxFrames = 1'000'000;
// The most turns a bot's game may be given; no level takes nearly as many.
inline constexpr int kMaxTurns = 100'000;
// The most seeds tried per level, and games run at once, by the tools that play many games.
inline constexpr int kMaxSeeds = 10'000;
inline constexpr int kMaxJobs = 256;

namespace WholeNumberDetail {
// The text as given, or its start and its length when it is too long to read in a message.
inline std::string Shown(const std::string& text) {
    constexpr size_t kShown = 20;
    if (text.size() <= kShown) return "'" + text + "'";
    return "'" + text.substr(0, kShown) + "...' (" + std::to_string(text.size()) + " characters)";
}
}  // namespace WholeNumberDetail

// Accepts "[+|-]digits" from min to max, T's own range included; anything else gives
// "'TEXT' is not a whole number" or "'TEXT' is outside MIN to MAX" (long texts shortened).
template <class T>
CLI::Validator WholeNumber(T min, T max) {
    static_assert(std::is_integral_v<T>);
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            const bool plus = !text.empty() && text.front() == '+';
            const bool minus = !text.empty() && text.front() == '-';
            const std::string_view digits = std::string_view(text).substr(plus || minus ? 1 : 0);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
                return WholeNumberDetail::Shown(text) + " is not a whole number";
            T value{};
            const char* begin = text.data() + (plus ? 1 : 0);
            const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
            // A minus sign before an unsigned type's digits is a number below its range.
            const bool outside = error != std::errc() || end != text.data() + text.size() || value < min || value > max;
            if (outside) return WholeNumberDetail::Shown(text) + " is outside " + range;
            return {};
        },
        "WHOLE NUMBER " + range);
}

// Accepts a decimal number from 0 to 1; otherwise "'TEXT' is not a number from 0 to 1".
inline CLI::Validator Share() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = -1;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 1) return {};
            return WholeNumberDetail::Shown(text) + " is not a number from 0 to 1";
        },
        "NUMBER 0 to 1");
}

}  // namespace BrickVolley
