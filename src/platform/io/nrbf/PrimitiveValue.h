// One primitive value of the format: its .NET type and its content.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/io/nrbf/NrbfTypes.h"

namespace Platform::Nrbf {

// A UTF-16 code unit as .NET's char; the format stores it as UTF-8, so surrogates cannot occur.
struct Char {
    char32_t code = 0;
    bool operator==(const Char&) const = default;
};

// System.Decimal as the invariant text the format stores ("-12.50").
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

// System.TimeSpan: 100-nanosecond ticks.
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

// The two top bits of a stored DateTime; LocalAmbiguousDst is a local time in the repeated DST hour.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguousDst = 3 };

// System.DateTime: ticks since 0001-01-01T00:00:00 and the kind.
struct DateTime {
    static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31T23:59:59.9999999

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    bool operator==(const DateTime&) const = default;
};

class PrimitiveValue {
public:
    // Alternatives in the order of the PrimitiveType codes (1, 2, 3, 5, 6 ... 16).
    using Data = std::variant<bool, uint8_t, Char, Decimal, double, int16_t, int32_t, int64_t, int8_t, float,
                              TimeSpan, DateTime, uint16_t, uint32_t, uint64_t>;

    template <class T>
    static constexpr bool kIsAlternative =
        std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, Char> ||
        std::is_same_v<T, Decimal> || std::is_same_v<T, double> || std::is_same_v<T, int16_t> ||
        std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, int8_t> ||
        std::is_same_v<T, float> || std::is_same_v<T, TimeSpan> || std::is_same_v<T, DateTime> ||
        std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>;

    PrimitiveValue() = default;  // Boolean false
    // Only the exact alternative types, so that a literal never turns into an unintended type.
    template <class T>
        requires kIsAlternative<T>
    PrimitiveValue(T value) : _data(std::move(value)) {}

    PrimitiveType Type() const;
    const Data& Content() const { return _data; }
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&_data);
    }

    // Floating-point values compare by their bits, so NaN equals itself and 0 differs from -0.
    bool operator==(const PrimitiveValue& other) const;

    // For messages: "Int32 5", "Boolean true".
    std::string Describe() const;

    // The zero value of the type (Decimal "0"); Boolean false for a type that is not a value primitive.
    static PrimitiveValue Zero(PrimitiveType type);

private:
    Data _data;
};

// "-12.50" style: an optional minus, digits, optionally a point and more digits.
bool IsDecimalText(const std::string& text);

}  // namespace Platform::Nrbf
