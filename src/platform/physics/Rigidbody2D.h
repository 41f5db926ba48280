// A physics body on a scene object: the colliders of its object move with it.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsBody2D.h"
#include "platform/physics/RigidbodyType2D.h"

namespace Platform {

// Rotation is fixed: the game needs none. Values set before the object is first active are kept
// and applied when the body is made. While the object is inactive the body takes no part.
class Rigidbody2D : public Component, private IPhysicsBodyOwner2D {
public:
    explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic);
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // The object's position if game code moved it since the last step, else the body's.
    Vector2 Position() const;
    // Moves body and object at once, without meeting anything on the way.
    void SetPosition(Vector2 position);
    // Reaches position during the next fixed step, with contacts on the way (for kinematic bodies).
    void MovePosition(Vector2 position);

    // Sweeps this body against other dynamic bullets too. Balls do not need it: continuous
    // collision against static and kinematic bodies is always on.
    bool IsBullet() const { return _bullet; }
    void SetBullet(bool bullet);

    // Its body exists and takes part in the steps.
    bool IsSimulated() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;

    // The body, made in the object's scene's world when missing; disabled until OnEnable.
    PhysicsBody2D& AcquireBody();
    bool HasUsableBody() const;
    void RebuildBody() override;
    void ReattachColliders();

    std::unique_ptr<PhysicsBody2D> _body;  // null until first needed
    RigidbodyType2D _type;                 // see BodyType
    Vector2 _velocity;                     // kept while there is no body
    bool _bullet = false;                  // see IsBullet
};

}  // namespace Platform
