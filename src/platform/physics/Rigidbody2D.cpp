// The rigidbody component: its body's lifetime follows the component and its object's activity.
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace Platform {

namespace {
// Rejects NaN as well as both infinities, so one bad component is enough for a setter to refuse
// the whole vector.
bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Rigidbody2D::Rigidbody2D(RigidbodyType2D type) : _type(type) {}

Rigidbody2D::~Rigidbody2D() = default;

// A non-null pointer is not enough: the body object can outlast the physics body it stands for, so
// IsAlive is asked too.
bool Rigidbody2D::HasUsableBody() const { return _body && _body->IsAlive(); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _type = type;
    if (HasUsableBody()) _body->SetType(type);
}

// While a body is usable its own velocity counts and _velocity may be out of date, which is why
// OnDestroy and RebuildBody copy it back before dropping the body.
Vector2 Rigidbody2D::Velocity() const { return HasUsableBody() ? _body->Velocity() : _velocity; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!IsFinite(velocity)) {
        Log::Error("A rigidbody velocity must be finite", this);
        return;
    }
    _velocity = velocity;
    if (HasUsableBody()) _body->SetVelocity(velocity);
}

Vector2 Rigidbody2D::Position() const {
    return HasUsableBody() ? _body->Position() : GetTransform().Position().XY();
}

void Rigidbody2D::SetPosition(Vector2 position) {
    if (!IsFinite(position)) {
        Log::Error("A rigidbody position must be finite", this);
        return;
    }
    if (HasUsableBody()) {
        _body->Teleport(position);
        return;
    }
    Transform& transform = GetTransform();
    // Physics is 2D, so z is carried over: an object at z 5 set to (1, 2) ends at (1, 2, 5).
    transform.SetPosition({position.x, position.y, transform.Position().z});
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!IsFinite(position)) {
        Log::Error("A rigidbody position must be finite", this);
        return;
    }
    // With no body, or a disabled one, no step would carry the move out, so the position is set at
    // once.
    if (!IsSimulated()) {
        SetPosition(position);
        return;
    }
    _body->MovePosition(position);
}

void Rigidbody2D::SetBullet(bool bullet) {
    _bullet = bullet;
    if (HasUsableBody()) _body->SetBullet(bullet);
}

bool Rigidbody2D::IsSimulated() const { return HasUsableBody() && _body->IsEnabled(); }

PhysicsBody2D& Rigidbody2D::AcquireBody() {
    if (HasUsableBody() && !_body->LeftWorldScene()) return *_body;
    // Read before the reset, since a body that is still alive holds the current velocity.
    const Vector2 velocity = Velocity();
    _body.reset();
    PhysicsWorld2D& world = Owner().GetScene().Extension<PhysicsWorld2D>();
    _body = std::make_unique<PhysicsBody2D>(world, Owner(), _type, static_cast<IPhysicsBodyOwner2D&>(*this), this);
    // A new body knows only the type passed to its constructor; velocity and bullet flag are
    // handed over here.
    _body->SetVelocity(velocity);
    _body->SetBullet(_bullet);
    return *_body;
}

void Rigidbody2D::ReattachColliders() {
    // By slot, not through GetComponents: every pooled ball that is shot comes through here.
    Owner().ForEachComponent<Collider2D>([](Collider2D& collider) {
        if (collider.IsActiveAndEnabled() && !collider.IsAttachedWhereItBelongs()) collider.Reattach();
    });
}

void Rigidbody2D::OnEnable() {
    AcquireBody().SetEnabled(true);
    // Colliders enabled before this body existed sit on bodies of their own until now.
    ReattachColliders();
}

void Rigidbody2D::OnDisable() {
    // The body is kept, only disabled, so the next OnEnable can reuse it through AcquireBody.
    if (_body) _body->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    _velocity = Velocity();
    _body.reset();
    // The object's colliders carry on as static bodies of their own.
    if (!Owner().IsDestroyed()) ReattachColliders();
}

void Rigidbody2D::RebuildBody() {
    // Saved first because AcquireBody will find no body and fall back to _velocity.
    _velocity = Velocity();
    _body.reset();
    // An inactive component stays without a body until OnEnable makes one.
    if (!IsActiveAndEnabled()) return;
    AcquireBody().SetEnabled(true);
    ReattachColliders();
}

}  // namespace Platform
