// Ball recognition on contacts.
#include "board/IBallView.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Tolvaris::GameComponents::BallView {

// Finds the ball behind a contact: the collider form passes its attached body on, and a missing or
// destroyed body yields null before its owner is searched.
IBallView* BallOnBody(const Platform::Rigidbody2D* body) {
    if (!body || body->IsDestroyed()) return nullptr;
    return body->Owner().GetComponent<IBallView>();
}

IBallView* BallOfCollider(const Platform::Collider2D& collider) { return BallOnBody(collider.AttachedRigidbody()); }

}  // namespace Tolvaris::GameComponents::BallView
