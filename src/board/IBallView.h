// How the board recognises a ball on the other side of a contact.
#pragma once

#include "platform/core/Math.h"

namespace Platform {
class Collider2D;
class Rigidbody2D;
}

namespace Tolvaris::GameComponents::BallView {

// Implemented by the ball view; blocks and items count only contacts with a body carrying one.
class IBallView {
public:
    virtual ~IBallView() = default;
    virtual Platform::Vector3 WorldPosition() const = 0;
};

// The ball on that body, or null for anything that is not a ball.
IBallView* BallOnBody(const Platform::Rigidbody2D* body);
// The ball whose body the collider is attached to, or null.
IBallView* BallOfCollider(const Platform::Collider2D& collider);

}  // namespace Tolvaris::GameComponents::BallView
