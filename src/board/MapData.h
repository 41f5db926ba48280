// One level's board: its blocks in map order and the score target derived from them.
#pragma once

#include <vector>

#include "board/BlockData.h"

namespace Tolvaris::GameComponents::MapStore {

class MapData {
public:
    // The entries whose health is above 1.
    int BlockHaveHealthCount() const;
    // The level's score target: 5c² + 15c with c = BlockHaveHealthCount × 0.4 rounded.
    int MaxScore() const;
    // The same target for a given count; saturates at the largest int for absurd counts.
    static int MaxScoreFor(int blockHaveHealthCount);

    std::vector<BlockData> blockData;  // owned; in the order the map text lists them
};

}  // namespace Tolvaris::GameComponents::MapStore
