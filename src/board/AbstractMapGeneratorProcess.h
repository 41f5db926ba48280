// How a board is built and refilled: the level process, or the endless one.
#pragma once

#include <vector>

#include "board/BlockData.h"
#include "platform/core/Asset.h"

namespace Tolvaris::GameComponents::MapGenerator {

class MapGenerator;

class AbstractMapGeneratorProcess : public Platform::Asset {
public:
    // Builds the board from the generator's InputBlockData.
    virtual void MethodGenerate(MapGenerator& mapGenerator) = 0;
    virtual bool HaveBlockWaitToGenerate(MapGenerator& mapGenerator) = 0;
    // Places the waiting blocks that are due.
    virtual void UpdateShowBlock(MapGenerator& mapGenerator) = 0;
};

// Places blocks row by row, never more than S rows above the lowest block on the board.
class NormalGenerateProcess : public AbstractMapGeneratorProcess {
public:
    void MethodGenerate(MapGenerator& mapGenerator) override;
    bool HaveBlockWaitToGenerate(MapGenerator& mapGenerator) override;
    void UpdateShowBlock(MapGenerator& mapGenerator) override;

private:
    // UpdateShowBlock's split of the waiting list, kept for their room: it runs every turn.
    std::vector<MapStore::BlockData> _due;
    std::vector<MapStore::BlockData> _later;
};

}  // namespace Tolvaris::GameComponents::MapGenerator
