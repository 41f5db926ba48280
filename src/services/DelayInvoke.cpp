// The delayed event.
#include "services/DelayInvoke.h"

namespace GameComponents::ShowRateCaller {

// Starts a separate routine for each trigger; delay is copied at that moment, so changing it later
// leaves pending waits alone.
void DelayInvoke::TriggerShow() {
    StartRoutine(IeDelay(delay, [this] { action.Invoke(); }));
}

Platform::FrameRoutine DelayInvoke::IeDelay(float seconds, std::function<void()> then) {
    co_await Platform::WaitSeconds(seconds);
    then();
}

}  // namespace GameComponents::ShowRateCaller
