// Number formatting in the player's language.
#include "ui/TextFormat.h"

#include <cmath>
#include <cstdlib>

#include "services/localize/CurrentLanguage.h"
#include "services/localize/LanguageNumbers.h"

namespace Packs {

// Both one-argument forms look up the selected language on each call, so a language change shows
// the next time a label is formatted.
std::string FormatOneDecimal(double value) { return FormatOneDecimal(value, TextLocalize::CurrentLanguage::SelectedLanguage()); }

std::string FormatOneDecimal(double value, TextLocalize::Language language) {
    // NaN and the infinities must leave here, because converting them to an integer further down
    // would be undefined.
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Rounding once, in tenths, lets the carry reach the whole part: 9.96 becomes 100 tenths and
    // prints "10".
    const double tenths = std::round(value * 10.0);
    // Catches small negatives too: -0.04 rounds to zero and prints "0", not "-0".
    if (tenths == 0) return "0";
    const bool negative = tenths < 0;
    const double magnitude = std::fabs(tenths);
    const long long whole = static_cast<long long>(magnitude / 10.0);
    const int decimal = static_cast<int>(std::fmod(magnitude, 10.0));
    // The sign is added apart from the number because -0.5 has whole part 0, which would lose it.
    std::string text = (negative ? "-" : "") + std::to_string(whole);
    if (decimal != 0) text += TextLocalize::DecimalSeparator(language) + std::to_string(decimal);
    return text;
}

std::string FormatGrouped(int64_t value) { return FormatGrouped(value, TextLocalize::CurrentLanguage::SelectedLanguage()); }

std::string FormatGrouped(int64_t value, TextLocalize::Language language) { return TextLocalize::GroupDigits(value, language); }

}  // namespace Packs
