// Culture-fixed (English) number formatting.
#include "ui/TextFormat.h"

#include <cmath>
#include <cstdlib>

namespace Packs {

// Both formatters build their text by hand from integer digits, so no locale setting affects the
// separators. Values that are not finite return as words before any arithmetic.
std::string FormatOneDecimal(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Rounding happens once, in tenths: 2.25 becomes 23, which splits into 2 and 3.
    const double tenths = std::round(value * 10.0);
    // Also catches small negatives: -0.04 rounds to negative zero and prints without a sign.
    if (tenths == 0) return "0";
    const bool negative = tenths < 0;
    const double magnitude = std::fabs(tenths);
    const long long whole = static_cast<long long>(magnitude / 10.0);
    const int decimal = static_cast<int>(std::fmod(magnitude, 10.0));
    std::string text = (negative ? "-" : "") + std::to_string(whole);
    if (decimal != 0) text += "." + std::to_string(decimal);
    return text;
}

std::string FormatGrouped(int64_t value) {
    const bool negative = value < 0;
    // Through unsigned so that the smallest value has a magnitude.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    // The leading group takes the leftover digits: 1 for seven digits, a full 3 for six.
    const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped += digits.substr(0, first);
    for (size_t i = first; i < digits.size(); i += 3) grouped += "," + digits.substr(i, 3);
    return negative ? "-" + grouped : grouped;
}

}  // namespace Packs
