// English number formats used by the labels: "0.#" and grouped integers ("n0").
#pragma once

#include <cstdint>
#include <string>

namespace Packs {

// At least one integer digit and at most one decimal, halves away from zero: 2.25 -> "2.3".
std::string FormatOneDecimal(double value);
// Group separators, no decimals: 1000000 -> "1,000,000".
std::string FormatGrouped(int64_t value);

}  // namespace Packs
