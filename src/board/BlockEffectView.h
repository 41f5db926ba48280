// One pooled hit or break effect: shown where a block was hit, then back to its pool.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "ui/ObjPooler.h"

namespace Tolvaris::GameComponents::MapGenerator {
class BlockView;
}

namespace Tolvaris::GameComponents::BlockExplodeEffect {

class BlockEffectView : public Packs::PoolerPack::ObjPooler {
public:
    int BlockType() const { return blockType; }
    // Shows the effect, raises actionActive, and hides it again after aliveTime seconds.
    void Active() override;

    int blockType = 0;                      // the block kind it belongs to
    float aliveTime = 0.35f;                // seconds on screen
    Platform::BoundEvent<> actionActive;    // raised when it starts
    // The block it was shown for, set by its generator; read it inside actionActive only (the
    // pool hands the block view on afterwards).
    const MapGenerator::BlockView* sourceBlock = nullptr;

private:
    Platform::FrameRoutine IeHideLater();

    Platform::RoutineHandle _hideLater;  // the running IeHideLater
};

}  // namespace Tolvaris::GameComponents::BlockExplodeEffect
