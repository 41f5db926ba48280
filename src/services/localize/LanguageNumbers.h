// How each language writes a count: which plural form goes with it, and how its digits are grouped.
#pragma once

#include <cstdint>
#include <string>

#include "services/localize/Language.h"

namespace Packs::TextLocalize {

// The forms a text may have for a count. A language without a singular form (Vietnamese) takes
// Other for every count.
enum class PluralForm { One, Other };

// One for 1 in English, Spanish, German, Portuguese and the languages not listed; for 0 and 1 in
// French; never in Vietnamese.
PluralForm PluralFormOf(Language language, int64_t count);
// Whether the language has a One form at all.
bool HasOneForm(Language language);

// The whole number with its thousands grouped as the language writes them: 1,000 in English;
// 1.000 in German, Spanish, Portuguese and Vietnamese; 1 000 with a narrow no-break space (U+202F,
// which the game's typefaces draw and lines never break at) in French.
std::string GroupDigits(int64_t value, Language language);
// The language's decimal separator: "." in English, "," in the others above.
std::string DecimalSeparator(Language language);

}  // namespace Packs::TextLocalize
