// Marks a block carries; the require-clear mark decides winning, losing and laser damage.
#pragma once

#include "platform/core/Asset.h"

namespace Tolvaris::GameComponents::MapGenerator {

// Two marks are the same when they are the same asset.
class BlockAttribute : public Platform::Asset {};

}  // namespace Tolvaris::GameComponents::MapGenerator

namespace Tolvaris::GameComponents::BlockAttributeDefine {

class BlockAttributeDefine : public Platform::Asset {
public:
    const MapGenerator::BlockAttribute* RequireClearAttribute() const { return requireClear; }

    const MapGenerator::BlockAttribute* requireClear = nullptr;  // the obstacles' mark
};

}  // namespace Tolvaris::GameComponents::BlockAttributeDefine
