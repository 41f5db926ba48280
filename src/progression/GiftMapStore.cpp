// The gift rule of the levels.
#include "progression/GiftMapStore.h"

namespace Tolvaris::GameComponents::GiftMapStore {

GiftType GiftMapStore::GetGift(int levelIndex) const {
    const long long number = static_cast<long long>(levelIndex) + 1;
    if (number < 2 || number % 10 != 0) return GiftType::None;
    return number % 20 == 0 ? GiftType::Special : GiftType::Normal;
}

}  // namespace Tolvaris::GameComponents::GiftMapStore
