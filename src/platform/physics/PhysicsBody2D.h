// One Box2D body bound to a scene object: follows its transform, writes its motion back.
//
// Owned by a Rigidbody2D, or by a collider whose object has none (a static body of its own).
// Not a component: the physics components share it and game code never sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RigidbodyType2D.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace Platform {

class Collider2D;
class PhysicsWorld2D;
class Rigidbody2D;
class SceneObject;

// The component that owns a body and can make it anew in another scene's world.
class IPhysicsBodyOwner2D {
public:
    virtual ~IPhysicsBodyOwner2D() = default;
    // The body's object moved to another scene; the old body is already gone.
    virtual void RebuildBody() = 0;
};

class PhysicsBody2D {
public:
    // A disabled body at the object's position; rigidbody is null for a collider's own body.
    PhysicsBody2D(PhysicsWorld2D& world, SceneObject& object, RigidbodyType2D type, IPhysicsBodyOwner2D& owner,
                  Rigidbody2D* rigidbody);
    // Destroys the Box2D body and its fixtures; the attached colliders forget theirs.
    ~PhysicsBody2D();
    PhysicsBody2D(const PhysicsBody2D&) = delete;
    PhysicsBody2D& operator=(const PhysicsBody2D&) = delete;

    // False once its world is gone (the scene was destroyed first).
    bool IsAlive() const { return _body != nullptr; }
    PhysicsWorld2D* World() const { return _world; }
    SceneObject& Object() const { return _object; }
    Rigidbody2D* Rigidbody() const { return _rigidbody; }

    // Disabled bodies take no part in steps and have no contacts. Enabling snaps to the transform.
    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    RigidbodyType2D Type() const { return _type; }
    void SetType(RigidbodyType2D type);
    void SetBullet(bool bullet);

    // The object's position when game code moved it since the last step, else the body's.
    Vector2 Position() const;
    // Moves body and object at once.
    void Teleport(Vector2 position);
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Reaches target during the next step, meeting what lies on the way.
    void MovePosition(Vector2 target);

    // For colliders: fixtures live on the body; the collider is told when they go. A collider
    // whose shape is invalid for now stays listed without a fixture, to be refitted later.
    b2Fixture* CreateFixture(Collider2D& collider, const b2FixtureDef& def);
    void KeepWithoutFixture(Collider2D& collider);
    void DestroyFixture(Collider2D& collider, b2Fixture* fixture);
    // The object's world scale that fixtures are built for; when it changed, the fixtures
    // already on the body are rebuilt first.
    Vector2 FixtureScale();
    // Its object now belongs to another scene than its world's.
    bool LeftWorldScene() const;

private:
    friend class PhysicsWorld2D;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    // Before a step: follows a moved transform, refits fixtures to a changed scale, starts a MovePosition.
    void PullTransform();
    // After a step: writes a moving body's position to its transform.
    void PushTransform();
    IPhysicsBodyOwner2D& Owner() const { return _owner; }
    // The world is going: everything Box2D is freed with it.
    void Orphan();
    void ForgetColliders();
    void RefitColliders();
    void SnapToTransform();

    PhysicsWorld2D* _world;                // null once orphaned
    b2Body* _body;                         // null once orphaned
    SceneObject& _object;                  // whose transform the body follows
    IPhysicsBodyOwner2D& _owner;           // told when the object changes scenes
    Rigidbody2D* _rigidbody;               // the owning rigidbody, or null
    RigidbodyType2D _type;                 // mirrors the Box2D type
    std::vector<Collider2D*> _colliders;   // colliders that sit on this body
    Vector2 _syncedPosition;               // the transform's world position at the last sync
    uint32_t _syncedVersion = 0;           // the transform's Version then
    Vector2 _syncedScale{1, 1};            // the transform's world scale the fixtures were built for
    std::optional<Vector2> _moveTarget;    // a pending MovePosition
    Vector2 _velocityBeforeMove;           // restored after a MovePosition step
    size_t _slot = 0;                      // index in the world's body list
    size_t _enabledSlot = kNoSlot;         // index in the world's enabled list, if there
};

}  // namespace Platform
