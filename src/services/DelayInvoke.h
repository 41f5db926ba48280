// Fires an editor-bound event some seconds of game time after being triggered.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"

namespace GameComponents::ShowRateCaller {

class DelayInvoke : public Platform::Component {
public:
    // Each call fires once more, delay seconds later.
    void TriggerShow();
    // Cancels every pending delay of this component.
    void StopInvoke() { StopAllRoutines(); }
    Platform::FrameRoutine IeDelay(float seconds, std::function<void()> action);

    float delay = 0;  // seconds of game time
    Platform::BoundEvent<> action;
};

}  // namespace GameComponents::ShowRateCaller
