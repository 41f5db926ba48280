// One block of a board: its cell, its kind and its health.
#pragma once

#include <cstdint>
#include <string>

namespace Tolvaris::GameComponents::MapStore {

// A plain record shared by the map reader, the endless rows and the running-game snapshot.
struct BlockData {
    int32_t positionX = 0;  // column; 0 is the leftmost
    int32_t positionY = 0;  // row, counted upward; 0 is the lowest row of the map
    int32_t type = 0;       // block kind, selects the template; a map never yields kind 0
    int32_t health = 0;     // hits it takes: the starting health in a map, the remaining one in a snapshot

    // "(x, y), Type:t, Health:h", for debug logs.
    std::string ToString() const;

    bool operator==(const BlockData&) const = default;
};

}  // namespace Tolvaris::GameComponents::MapStore
