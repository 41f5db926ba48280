// The diamonds balance and the upgrade of a balance stored as a float by earlier builds.
#include "data/MoneyStoreObject.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace Packs::DataManager {

// Keeps the balance inside the int range, both when adding and when upgrading an older entry.
// Adding sums in 64 bits, so 2147483000 plus 1000000 stops at 2147483647 instead of overflowing.
// Reading first replaces a float entry with its whole number, then lets the base class read the
// entry as usual.
void MoneyStoreObject::AddMoney(int32_t bonus) {
    const int64_t sum = static_cast<int64_t>(Money()) + bonus;
    const int64_t low = std::numeric_limits<int32_t>::min();
    const int64_t high = std::numeric_limits<int32_t>::max();
    SetMoney(static_cast<int32_t>(sum < low ? low : sum > high ? high : sum));
}

int32_t MoneyStoreObject::FromStoredDouble(double stored) {
    if (std::isnan(stored)) return 0;
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    // The limits are compared as doubles before the cast, because casting an out-of-range double
    // is undefined.
    const double rounded = std::nearbyint(stored);
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

int32_t MoneyStoreObject::ReadFrom(IDataStorage& storage) {
    const std::string key = DataKey();
    if (BaseDataStorage::DataDict* dict = storage.Dict()) {
        const auto it = dict->Entries().find(key);
        if (it != dict->Entries().end()) {
            const DataValue& stored = it->second;
            // Holds a copy of the number, so nothing refers to the old entry once SetData replaces
            // it.
            std::optional<double> older;
            if (const auto* d = std::get_if<double>(&stored)) older = *d;
            if (const auto* f = std::get_if<float>(&stored)) older = *f;
            if (older) {
                const int32_t kept = FromStoredDouble(*older);
                Platform::Log::Info("Money '" + key + "' read from an older data file: " + std::to_string(kept));
                storage.SetData(key, DataValue(kept));
            }
        }
    }
    return SavedDataIntObject::ReadFrom(storage);
}

}  // namespace Packs::DataManager
