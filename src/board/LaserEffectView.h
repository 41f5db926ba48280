// One pooled laser beam: shown for a while, then back to its pool.
#pragma once

#include "platform/core/FrameRoutine.h"
#include "ui/ObjPooler.h"

namespace Tolvaris::GameComponents::LaserView {

class LaserEffectView : public Packs::PoolerPack::ObjPooler {
public:
    // Shows the beam and hides it again after aliveTime seconds of game time.
    void Active() override;

    float aliveTime = 0.3f;  // seconds on screen

private:
    Platform::FrameRoutine IeHideLater();

    Platform::RoutineHandle _hideLater;  // the running IeHideLater
};

}  // namespace Tolvaris::GameComponents::LaserView
