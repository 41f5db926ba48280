// A Box2D body that follows its scene object's transform and writes its motion back.
#include "platform/physics/PhysicsBody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace Platform {

namespace {
b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    // Reached only when the value matches none of the enumerators; such a body is made static.
    return b2_staticBody;
}

Vector2 WorldXY(const Transform& transform) { return transform.Position().XY(); }

Vector2 WorldScaleXY(const Transform& transform) {
    const Vector3 scale = transform.LossyScale();
    return {scale.x, scale.y};
}

constexpr const char* kLockedError = "Physics bodies cannot change while the physics world steps";
}  // namespace

// If the world is locked, both pointers stay null: the body is in no list, IsAlive() is false, and
// later calls take their null paths instead of reaching Box2D.
PhysicsBody2D::PhysicsBody2D(PhysicsWorld2D& world, SceneObject& object, RigidbodyType2D type,
                             IPhysicsBodyOwner2D& owner, Rigidbody2D* rigidbody)
    : _world(&world), _body(nullptr), _object(object), _owner(owner), _rigidbody(rigidbody), _type(type) {
    if (world.IsLocked()) {
        Log::Error(kLockedError, &object);
        _world = nullptr;
        return;
    }
    _syncedPosition = WorldXY(object.GetTransform());
    _syncedScale = WorldScaleXY(object.GetTransform());
    b2BodyDef def;
    def.type = ToBox2D(type);
    def.position.Set(_syncedPosition.x, _syncedPosition.y);
    def.fixedRotation = true;
    // Matches _enabledSlot, which starts at kNoSlot. SetEnabled compares against Box2D's own flag,
    // so the flag and the slot have to change together.
    def.enabled = false;
    _body = world.Box2DWorld().CreateBody(&def);
    world.Register(*this);
}

// Colliders drop their fixture pointers first, because DestroyBody frees every fixture on the
// body. An orphaned body stops at the _world test, since its Box2D side is already gone.
PhysicsBody2D::~PhysicsBody2D() {
    ForgetColliders();
    if (!_world) return;
    _world->Deactivate(*this);
    _world->Unregister(*this);
    if (!_body) return;
    if (_world->IsLocked()) {
        Log::Error(kLockedError, &_object);
        return;
    }
    _world->Box2DWorld().DestroyBody(_body);
}

// Resets the slot directly instead of calling Deactivate, as the world's destructor has already
// emptied its lists.
void PhysicsBody2D::Orphan() {
    ForgetColliders();
    _enabledSlot = kNoSlot;
    _body = nullptr;
    _world = nullptr;
}

void PhysicsBody2D::ForgetColliders() {
    const std::vector<Collider2D*> colliders = std::move(_colliders);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. Looping over the
    // local list also keeps the loop intact if a collider changes _colliders on the way.
    _colliders.clear();
    for (Collider2D* collider : colliders) collider->ForgetFixture();
}

bool PhysicsBody2D::IsEnabled() const { return _enabledSlot != kNoSlot; }

void PhysicsBody2D::SetEnabled(bool enabled) {
    if (!_body || _body->IsEnabled() == enabled) return;
    if (_world->IsLocked()) {
        Log::Error(kLockedError, &_object);
        return;
    }
    // A pooled object comes back wherever game code put it while it was away.
    if (enabled) SnapToTransform();
    // Comes after the snap, so Box2D enters the fixtures into its broad phase at the new position,
    // not where the body was last disabled.
    _body->SetEnabled(enabled);
    if (enabled) _world->Activate(*this);
    else _world->Deactivate(*this);
}

void PhysicsBody2D::SetType(RigidbodyType2D type) {
    _type = type;
    if (_body) _body->SetType(ToBox2D(type));
}

void PhysicsBody2D::SetBullet(bool bullet) {
    if (_body) _body->SetBullet(bullet);
}

Vector2 PhysicsBody2D::Position() const {
    const Vector2 transformPosition = WorldXY(_object.GetTransform());
    // With a synced position of (1, 2), a transform set to (5, 2) by game code gives (5, 2) at
    // once, although the Box2D body stays at (1, 2) until the next pull.
    if (!_body || transformPosition != _syncedPosition) return transformPosition;
    const b2Vec2& p = _body->GetPosition();
    return {p.x, p.y};
}

void PhysicsBody2D::Teleport(Vector2 position) {
    Transform& transform = _object.GetTransform();
    transform.SetPosition({position.x, position.y, transform.Position().z});
    // Read back from the transform, so neither Position() nor the next PullTransform takes the
    // teleport for a move by game code.
    _syncedPosition = WorldXY(transform);
    if (_body) _body->SetTransform(b2Vec2(position.x, position.y), 0);
}

Vector2 PhysicsBody2D::Velocity() const {
    if (!_body) return {};
    const b2Vec2& v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void PhysicsBody2D::SetVelocity(Vector2 velocity) {
    if (_body) _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

// Only stores the target, so the last call before a step wins. PullTransform runs for enabled
// bodies alone, so a disabled body keeps its target until it is enabled and stepped.
void PhysicsBody2D::MovePosition(Vector2 target) { _moveTarget = target; }

b2Fixture* PhysicsBody2D::CreateFixture(Collider2D& collider, const b2FixtureDef& def) {
    if (!_body) return nullptr;
    if (_world->IsLocked()) {
        Log::Error(kLockedError, &_object);
        return nullptr;
    }
    b2Fixture* fixture = _body->CreateFixture(&def);
    // Lists the collider with its fixture too. A null return from the checks above leaves the list
    // unchanged.
    KeepWithoutFixture(collider);
    return fixture;
}

void PhysicsBody2D::KeepWithoutFixture(Collider2D& collider) {
    // One entry per collider, so a refit or a forget reaches each of them once.
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) _colliders.push_back(&collider);
}

void PhysicsBody2D::DestroyFixture(Collider2D& collider, b2Fixture* fixture) {
    // Leaves the list before any early return, so this body won't call the collider again even
    // when there is no fixture to destroy.
    std::erase(_colliders, &collider);
    if (!_body || !fixture) return;
    if (_world->IsLocked()) {
        Log::Error(kLockedError, &_object);
        return;
    }
    _body->DestroyFixture(fixture);
}

Vector2 PhysicsBody2D::FixtureScale() {
    const Vector2 scale = WorldScaleXY(_object.GetTransform());
    if (scale != _syncedScale) {
        // Stored before the refit: a collider that asks for the scale while refitting finds it
        // current and does not start another refit.
        _syncedScale = scale;
        RefitColliders();
    }
    return scale;
}

void PhysicsBody2D::RefitColliders() {
    // Refitting takes each collider off the list and puts it back.
    const std::vector<Collider2D*> colliders = _colliders;
    for (Collider2D* collider : colliders) collider->RefitFixture(*this, _syncedScale);
}

// Needs a live _body; SetEnabled has checked that before calling.
void PhysicsBody2D::SnapToTransform() {
    _syncedPosition = WorldXY(_object.GetTransform());
    _body->SetTransform(b2Vec2(_syncedPosition.x, _syncedPosition.y), 0);
    FixtureScale();
}

bool PhysicsBody2D::LeftWorldScene() const { return _world && &_object.GetScene() != &_world->GetScene(); }

void PhysicsBody2D::PullTransform() {
    // Most bodies' objects did not move since the last step (blocks) or moved only by the last
    // step itself (balls): their transforms' versions say so without working anything out.
    const Transform& transform = _object.GetTransform();
    if (transform.Version() != _syncedVersion) {
        const Vector2 position = WorldXY(transform);
        _syncedVersion = transform.Version();
        // The version can change while the position does not, for instance after Teleport, which
        // leaves _syncedVersion alone. The body is then not moved again.
        if (position != _syncedPosition) {
            _syncedPosition = position;
            _body->SetTransform(b2Vec2(position.x, position.y), 0);
        }
        FixtureScale();
    }
    if (!_moveTarget) return;
    _velocityBeforeMove = Velocity();
    const b2Vec2& at = _body->GetPosition();
    // Measured after the sync above, so it starts from the object's current place. From x = 1 to a
    // target of x = 1.5 the distance is 0.5, which over 1/60 s gives 30 units/s.
    const Vector2 toTarget = *_moveTarget - Vector2(at.x, at.y);
    SetVelocity(toTarget / PhysicsWorld2D::kFixedStep);
}

void PhysicsBody2D::PushTransform() {
    // Done before the early return below, so the move ends after one step even if the body did not
    // shift. A body that stood still before stands still again, and velocity changes from contacts
    // during that step are dropped.
    if (_moveTarget) {
        SetVelocity(_velocityBeforeMove);
        _moveTarget.reset();
    }
    const b2Vec2& p = _body->GetPosition();
    const Vector2 position(p.x, p.y);
    // A body that did not move leaves its transform untouched, so the version stays the same and
    // the next pull can skip it.
    if (position == _syncedPosition) return;
    Transform& transform = _object.GetTransform();
    transform.SetPosition({position.x, position.y, transform.Position().z});
    // What the transform reads back, so that only a move by game code counts as a move.
    _syncedPosition = WorldXY(transform);
    _syncedVersion = transform.Version();
}

}  // namespace Platform
