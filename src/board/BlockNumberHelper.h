// Turns ball hits into health loss on a number block and breaks it at 0.
#pragma once

#include "board/BlockView.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/physics/Contact2D.h"

namespace Tolvaris::GameComponents::MapGenerator {

class BlockNumberHelper : public Platform::Component {
public:
    // A ball's collision costs one health; any other contact is ignored.
    void CallCollisionEntered(const Platform::Collision2D& collision);
    // Health + delta; at 0 or below: back to the pool, OnBlockExplode, then actionOnInactive.
    void ChangeHealth(int delta);

    BlockView* blockView = nullptr;            // its block
    Platform::BoundEvent<> actionOnInactive;   // after the block broke
};

}  // namespace Tolvaris::GameComponents::MapGenerator
