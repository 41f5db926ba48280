// Text forms of saved values.
#include "data/SavedDataObjects.h"

#include <cmath>
#include <cstdio>

namespace Packs::DataManager {

namespace {
// The shortest text that reads back as the same number ("2.5", "0.1", "1E+20" style aside).
std::string ShortestNumber(double value, int precision) {
    char buffer[64];
    // Tries one more significant digit each round until the text reads back exactly: 2.5 first
    // prints as "2", which fails, then as "2.5", which stops the loop. 17 digits are enough for
    // any finite double. NaN equals nothing, so it runs every round and keeps the last text.
    for (int digits = 1; digits <= precision; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}
}  // namespace

std::string ValueText(const DataValue& value) {
    struct Texter {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            char buffer[64];
            // Compared as float, not double: 0.1f stops at "0.1", while the double test would go
            // on to "0.10000000149011612". Nine digits are enough for any finite float.
            for (int digits = 1; digits <= 9; ++digits) {
                std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
                if (std::strtof(buffer, nullptr) == v) break;
            }
            return buffer;
        }
        std::string operator()(double v) const { return ShortestNumber(v, 17); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const std::shared_ptr<SavedRecord>& r) const { return r ? r->TypeName() : ""; }
    };
    return std::visit(Texter{}, value);
}

}  // namespace Packs::DataManager
