// How the game reads level maps.
#pragma once

#include "board/MapReader.h"

namespace Tolvaris::GameComponents::MapStore {

class IMapStore {
public:
    virtual ~IMapStore() = default;

    // A new MapData for the level index, nothing when there is no map to give, or the failure of
    // a malformed map (which must stop the caller).
    virtual MapReadResult GetMapData(int mapIndex) const = 0;
    // The number of levels; a test map is not counted.
    virtual int MapCount() const = 0;
};

}  // namespace Tolvaris::GameComponents::MapStore
