// One pooled hit or break effect: shown where a block was hit, then back to its pool.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "ui/ObjPooler.h"

namespace Tolvaris::GameComponents::BlockExplodeEffect {

class BlockEffectView : public Packs::PoolerPack::ObjPooler {
public:
    int BlockType() const { return blockType; }
    // Shows the effect, raises actionActive, and hides it again after aliveTime seconds.
    void Active() override;

    int blockType = 0;                      // the block kind it belongs to
    float aliveTime = 0.35f;                // seconds on screen
    Platform::BoundEvent<> actionActive;    // raised when it starts

private:
    Platform::FrameRoutine IeHideLater();

    Platform::RoutineHandle _hideLater;  // the running IeHideLater
};

}  // namespace Tolvaris::GameComponents::BlockExplodeEffect
