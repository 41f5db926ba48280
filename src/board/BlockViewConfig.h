// The size of one grid cell in the block store's units; the board's geometry follows from it.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace Tolvaris::GameComponents::MapGenerator {

class BlockViewConfig : public Platform::Asset {
public:
    Platform::Vector2 BlockSize() const { return blockSize; }

    Platform::Vector2 blockSize{1, 1};  // cell width and height
};

}  // namespace Tolvaris::GameComponents::MapGenerator
