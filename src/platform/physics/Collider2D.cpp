// Collider fixtures: which body they sit on, their filter and material, and their lifecycle.
#include "platform/physics/Collider2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Contact2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

namespace {
// Zero is valid for both values, and bounciness has no upper bound here. The finite test also
// rejects infinity, which the comparisons alone would let through.
bool IsValidMaterial(const PhysicsMaterial2D& m) {
    return std::isfinite(m.friction) && std::isfinite(m.bounciness) && m.friction >= 0 && m.bounciness >= 0;
}
}  // namespace

// Takes the fixture off while _ownBody still exists, as members are destroyed only after this
// body. Does nothing more if OnDestroy already ran.
Collider2D::~Collider2D() { DestroyFixture(); }

void Collider2D::SetTrigger(bool trigger) {
    if (_trigger == trigger) return;
    _trigger = trigger;
    RefreshShape();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    if (!IsValidMaterial(material)) {
        Log::Error("A physics material needs a finite, non-negative friction and bounciness", this);
        return;
    }
    _material = material;
    RefreshShape();
}

void Collider2D::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Physics layer " + std::to_string(layer) + " is out of range 0-15", this);
        return;
    }
    _layer = layer;
    RefreshShape();
}

// Bit n stands for layer n: 0xFFF7 meets every layer but 3.
void Collider2D::SetCollidesWith(uint16_t layerMask) {
    _collidesWith = layerMask;
    RefreshShape();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Error("A collider offset must be finite", this);
        return;
    }
    _offset = offset;
    RefreshShape();
}

// The body's own answer comes first; the component lookup serves a collider that is on no body,
// such as a disabled one.
Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (_attachedTo && _attachedTo->Rigidbody()) return _attachedTo->Rigidbody();
    LookUpComponents();
    return _rigidbody;
}

const std::vector<Collider2D::ContactListener>& Collider2D::ContactListeners() const {
    LookUpComponents();
    return _listeners;
}

// Refills the cache only when the components version changed. _lookedUp is needed for the first
// call, when the initial version 0 could match by chance. Clearing the list keeps its reserved
// room, but a list obtained earlier through ContactListeners changes with it.
void Collider2D::LookUpComponents() const {
    const SceneObject& object = Owner();
    if (_lookedUp && _lookedUpVersion == object.ComponentsVersion()) return;
    _lookedUp = true;
    _lookedUpVersion = object.ComponentsVersion();
    _rigidbody = object.GetComponent<Rigidbody2D>();
    _listeners.clear();
    object.ForEachComponent([this](Component& c) {
        if (auto* listener = ComponentCast<IContactListener2D>(c)) _listeners.push_back({&c, listener});
    });
}

// _attachedTo alone is not enough: a collider whose settings gave no shape is on a body without a
// fixture.
bool Collider2D::IsSimulated() const { return _fixture && _attachedTo && _attachedTo->IsEnabled(); }

// A fixture that survived deactivation is reused by switching its body on again; otherwise
// everything is built anew.
void Collider2D::OnEnable() {
    if (!IsAttachedWhereItBelongs()) {
        Reattach();
        return;
    }
    if (_ownBody) _ownBody->SetEnabled(true);
}

void Collider2D::OnDisable() {
    // Switching off the collider alone takes its shape out; an inactive object keeps its
    // fixtures on a disabled body, ready for its next activation.
    if (Owner().ActiveInHierarchy() && !IsDestroyed()) {
        // The fixture must go before the body it sits on.
        DestroyFixture();
        _ownBody.reset();
        return;
    }
    if (_ownBody) _ownBody->SetEnabled(false);
}

void Collider2D::OnDestroy() {
    DestroyFixture();
    _ownBody.reset();
}

// An attached collider is refitted at once, even without a fixture or on a disabled body. A
// detached inactive one does nothing here: the new settings are read when Reattach next builds it.
void Collider2D::RefreshShape() {
    if (_attachedTo) {
        RefitFixture(*_attachedTo, _attachedTo->FixtureScale());
        return;
    }
    if (IsActiveAndEnabled()) Reattach();
}

// A missing fixture counts as not attached, so enabling tries again to make a shape that failed
// before. Adding or removing a Rigidbody2D also makes the answer false, as the expected body is
// then another.
bool Collider2D::IsAttachedWhereItBelongs() const {
    if (!_fixture || !_attachedTo || !_attachedTo->IsAlive() || _attachedTo->LeftWorldScene()) return false;
    if (const Rigidbody2D* rigidbody = Owner().GetComponent<Rigidbody2D>()) return rigidbody->_body.get() == _attachedTo;
    return _attachedTo == _ownBody.get();
}

// Detaches first, because the old body may be _ownBody, which is reset below. An inactive or
// destroyed object ends up with neither fixture nor own body.
void Collider2D::Reattach() {
    DestroyFixture();
    if (!IsActiveAndEnabled() || Owner().IsDestroyed()) {
        _ownBody.reset();
        return;
    }
    PhysicsBody2D* body = nullptr;
    if (Rigidbody2D* rigidbody = Owner().GetComponent<Rigidbody2D>()) {
        _ownBody.reset();
        body = &rigidbody->AcquireBody();
    } else {
        // An own body is kept as long as it is alive and in its world's scene, and replaced
        // otherwise.
        if (!_ownBody || !_ownBody->IsAlive() || _ownBody->LeftWorldScene()) {
            PhysicsWorld2D& world = Owner().GetScene().Extension<PhysicsWorld2D>();
            _ownBody = std::make_unique<PhysicsBody2D>(world, Owner(), RigidbodyType2D::Static,
                                                      static_cast<IPhysicsBodyOwner2D&>(*this), nullptr);
        }
        _ownBody->SetEnabled(true);
        body = _ownBody.get();
    }
    BuildFixture(*body, body->FixtureScale());
}

void Collider2D::BuildFixture(PhysicsBody2D& body, Vector2 scale) {
    // The offset is scaled along with the shape: offset (1, 2) at scale (2, 3) becomes (2, 6) in
    // body coordinates.
    const std::unique_ptr<b2Shape> shape = MakeShape(scale, {_offset.x * scale.x, _offset.y * scale.y});
    if (!shape) {
        // Stays on the body, so that a later size or scale that works brings it in.
        body.KeepWithoutFixture(*this);
        _attachedTo = &body;
        return;
    }
    b2FixtureDef def;
    def.shape = shape.get();
    def.density = 1;
    def.friction = _material.friction;
    def.restitution = _material.bounciness;
    def.restitutionThreshold = PhysicsWorld2D::kRestitutionThreshold;
    def.isSensor = _trigger;
    // Layer 3 gives the category bit 8. SetLayer keeps the layer within 0-15, so the shift fits
    // the 16 bits.
    def.filter.categoryBits = static_cast<uint16_t>(1u << _layer);
    def.filter.maskBits = _collidesWith;
    // Leads from a fixture back to its collider; it has to be read back as a Collider2D pointer,
    // not as a derived type.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _fixture = body.CreateFixture(*this, def);
    _attachedTo = &body;
}

void Collider2D::RefitFixture(PhysicsBody2D& body, Vector2 scale) {
    DestroyFixture();
    BuildFixture(body, scale);
}

// Goes by _attachedTo and not _fixture, since a collider kept without a fixture must leave its
// body too. Calling it again is harmless, as both pointers are null by then.
void Collider2D::DestroyFixture() {
    if (_attachedTo) _attachedTo->DestroyFixture(*this, _fixture);
    ForgetFixture();
}

void Collider2D::ForgetFixture() {
    _fixture = nullptr;
    _attachedTo = nullptr;
}

void Collider2D::RebuildBody() { Reattach(); }

}  // namespace Platform
