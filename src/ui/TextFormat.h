// Number formats used by the labels, in the selected language: "0.#" and grouped integers ("n0").
#pragma once

#include <cstdint>
#include <string>

#include "services/localize/Language.h"

namespace Packs {

// At least one integer digit and at most one decimal, halves away from zero: 2.25 -> "2.3"
// (the language's decimal separator: "2,3" in German).
std::string FormatOneDecimal(double value);
std::string FormatOneDecimal(double value, TextLocalize::Language language);
// Group separators, no decimals: 1000000 -> "1,000,000" in English, "1.000.000" in German
// (TextLocalize::GroupDigits).
std::string FormatGrouped(int64_t value);
std::string FormatGrouped(int64_t value, TextLocalize::Language language);

}  // namespace Packs
