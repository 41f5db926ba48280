// Plural forms and digit grouping by language.
#include "services/localize/LanguageNumbers.h"

namespace Packs::TextLocalize {

namespace {
// Supplies the number rules for localised texts: which plural form a count takes and which
// characters group its digits and mark its decimals. Both separators rest on WritesDecimalComma,
// so a language with a decimal comma never groups with a comma too.
constexpr const char* kNarrowNoBreakSpace = "\u202F";

bool WritesDecimalComma(Language language) {
    switch (language) {
        case Language::German:
        case Language::Spanish:
        case Language::Portuguese:
        case Language::Vietnamese:
        case Language::French: return true;
        default: return false;
    }
}

std::string GroupSeparator(Language language) {
    if (language == Language::French) return kNarrowNoBreakSpace;
    return WritesDecimalComma(language) ? "." : ",";
}
}  // namespace

bool HasOneForm(Language language) { return language != Language::Vietnamese; }

PluralForm PluralFormOf(Language language, int64_t count) {
    if (!HasOneForm(language)) return PluralForm::Other;
    if (language == Language::French) return count == 0 || count == 1 ? PluralForm::One : PluralForm::Other;
    return count == 1 ? PluralForm::One : PluralForm::Other;
}

std::string GroupDigits(int64_t value, Language language) {
    const bool negative = value < 0;
    // Through unsigned so that the smallest value has a magnitude.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    const std::string separator = GroupSeparator(language);
    // The first group takes the digits left over by threes: 1234567 has 7 digits, so it is "1" and
    // the English result is 1,234,567. A length divisible by three starts with a full group, as an
    // empty one would put a separator in front.
    const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    std::string grouped = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); i += 3) grouped += separator + digits.substr(i, 3);
    return negative ? "-" + grouped : grouped;
}

std::string DecimalSeparator(Language language) { return WritesDecimalComma(language) ? "," : "."; }

}  // namespace Packs::TextLocalize
