// Switches its object off a while after it was switched on: banners that play once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/FrameRoutine.h"

namespace BrickVolley {

class TimedHide : public Platform::Component {
public:
    void OnEnable() override { StartRoutine(IeHide()); }

    float seconds = 1;  // game time

private:
    Platform::FrameRoutine IeHide();
};

}  // namespace BrickVolley
