// Item reactions to ball contacts and to the end of the turn.
#include "board/BlockItemHelpers.h"

#include "board/IBallView.h"
#include "platform/physics/Rigidbody2D.h"

namespace Tolvaris::GameComponents::MapGenerator {

// Lets item blocks react to balls, by trigger or by collision, and ignores other contacts. An
// eaten item acts and explodes at once. One-time items act at every ball contact but only set a
// flag, and TriggerOnBallBouncingDone later explodes those that have it set.
void BlockItemEatHelper::TriggerOnBallTrigger(Platform::Collider2D& collider) {
    if (!BallView::BallOfCollider(collider) || !blockView) return;
    actionDoIt.Invoke();
    actionDoItWithWorldPosition.Invoke(blockView->WorldPosition());
    blockView->TriggerBlockExplode();
}

void AbstractOneTimeHelper::OnBall() {
    actionDoIt.Invoke();
    _triggered = true;
}

void AbstractOneTimeHelper::TriggerOnBallBouncingDone() {
    if (!_triggered || !blockView) return;
    // Raised before the explosion, while the block has not yet been made inactive.
    actionTriggeredAndHide.Invoke();
    blockView->TriggerBlockExplode();
}

void BlockItemOneTimeHelper::TriggerOnBallTrigger(Platform::Collider2D& collider) {
    if (BallView::BallOfCollider(collider)) OnBall();
}

void BlockOneTimeHelper::TriggerOnBallCollision(const Platform::Collision2D& collision) {
    if (BallView::BallOnBody(collision.rigidbody.Get())) OnBall();
}

}  // namespace Tolvaris::GameComponents::MapGenerator
