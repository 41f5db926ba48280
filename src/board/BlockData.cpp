// The text form of a block record.
#include "board/BlockData.h"

namespace Tolvaris::GameComponents::MapStore {

std::string BlockData::ToString() const {
    return "(" + std::to_string(positionX) + ", " + std::to_string(positionY) + "), Type:" + std::to_string(type) +
           ", Health:" + std::to_string(health);
}

}  // namespace Tolvaris::GameComponents::MapStore
