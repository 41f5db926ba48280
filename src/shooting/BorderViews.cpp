// Border contact relay and hit effects.
#include "shooting/BorderViews.h"

#include "board/IBallView.h"
#include "platform/core/SceneObject.h"

namespace Tolvaris::GameComponents::BorderColliderHelper {

// Narrows border contacts down to balls and passes on the contact point; separately, it plays
// short pooled effects at a given point. The effect taken from the pool places and activates
// itself, and its own routine hides it again, so a caller of ShowEffect has nothing to clean up.
void BorderColliderHelper::OnCollisionEnter2D(const Platform::Collision2D& collision) {
    if (!BallView::BallOnBody(collision.rigidbody.Get())) return;
    onCollideWithBall.Invoke(collision.GetContact(0).point);
}

}  // namespace Tolvaris::GameComponents::BorderColliderHelper

namespace Tolvaris::GameComponents::CollideBorderView {

void EffectView::Show(Platform::Vector3 worldPosition) {
    GetTransform().SetPosition({worldPosition.x, worldPosition.y, 0});
    Active();
    StartRoutine(IeHideLater());
}

Platform::FrameRoutine EffectView::IeHideLater() {
    co_await Platform::WaitSeconds(lifeTime);
    Inactive();
}

void CollideBorderView::Awake() {
    if (effectView) effectView->Inactive();
}

void CollideBorderView::ShowEffect(Platform::Vector3 worldPosition) {
    // When the pool gives no object, the hit simply goes without an effect.
    if (EffectView* effect = _pooler.GetObj(effectView, &Owner())) effect->Show(worldPosition);
}

}  // namespace Tolvaris::GameComponents::CollideBorderView
