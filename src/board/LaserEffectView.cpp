// The beam's time on screen.
#include "board/LaserEffectView.h"

namespace Tolvaris::GameComponents::LaserView {

// Shows a beam and restarts its hide timer; stopping the old routine first keeps a reshown beam
// from vanishing early.
void LaserEffectView::Active() {
    ObjPooler::Active();
    StopRoutine(_hideLater);
    _hideLater = StartRoutine(IeHideLater());
}

Platform::FrameRoutine LaserEffectView::IeHideLater() {
    co_await Platform::WaitSeconds(aliveTime);
    Inactive();
}

}  // namespace Tolvaris::GameComponents::LaserView
