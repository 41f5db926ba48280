// An effect's time on screen.
#include "board/BlockEffectView.h"

namespace Tolvaris::GameComponents::BlockExplodeEffect {

// Shows the effect, tells its listeners, and starts a routine that hides it after aliveTime.
void BlockEffectView::Active() {
    ObjPooler::Active();
    actionActive.Invoke();
    // A countdown left from an earlier showing would hide this one too soon.
    StopRoutine(_hideLater);
    _hideLater = StartRoutine(IeHideLater());
}

Platform::FrameRoutine BlockEffectView::IeHideLater() {
    co_await Platform::WaitSeconds(aliveTime);
    Inactive();
}

}  // namespace Tolvaris::GameComponents::BlockExplodeEffect
