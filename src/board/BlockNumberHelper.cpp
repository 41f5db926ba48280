// Health changes and breaking.
#include "board/BlockNumberHelper.h"

#include "board/IBallView.h"

namespace Tolvaris::GameComponents::MapGenerator {

// Takes one health per ball collision and breaks the block once none is left.
void BlockNumberHelper::CallCollisionEntered(const Platform::Collision2D& collision) {
    if (BallView::BallOnBody(collision.rigidbody.Get())) ChangeHealth(-1);
}

void BlockNumberHelper::ChangeHealth(int delta) {
    if (!blockView) return;
    // Going through SetHealth raises the block's decrease event and updates its display, so the
    // last hit reports a loss before the break.
    blockView->SetHealth(blockView->Health() + delta);
    if (blockView->Health() > 0) return;
    blockView->TriggerBlockExplode();
    actionOnInactive.Invoke();
}

}  // namespace Tolvaris::GameComponents::MapGenerator
