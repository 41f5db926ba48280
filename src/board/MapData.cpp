// Derived values of a level's board.
#include "board/MapData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Math.h"

namespace Tolvaris::GameComponents::MapStore {

int MapData::BlockHaveHealthCount() const {
    return static_cast<int>(
        std::count_if(blockData.begin(), blockData.end(), [](const BlockData& block) { return block.health > 1; }));
}

int MapData::MaxScore() const { return MaxScoreFor(BlockHaveHealthCount()); }

int MapData::MaxScoreFor(int blockHaveHealthCount) {
    // Single precision on purpose: the target must not drift from the one the levels were tuned with.
    const float scaled = static_cast<float>(blockHaveHealthCount) * 0.4f;
    const int64_t c = Platform::Mathf::RoundToInt(scaled);
    const int64_t score = 5 * c * c + 15 * c;
    return static_cast<int>(std::min<int64_t>(score, std::numeric_limits<int>::max()));
}

}  // namespace Tolvaris::GameComponents::MapStore
