// The delayed hide.
#include "screens/TimedHide.h"

#include "platform/core/SceneObject.h"

namespace BrickVolley {

Platform::FrameRoutine TimedHide::IeHide() {
    co_await Platform::WaitSeconds(seconds);
    Owner().SetActive(false);
}

}  // namespace BrickVolley
