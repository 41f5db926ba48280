// The shape part of physics: base of the circle, box and polygon colliders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsBody2D.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Fixture;
class b2Shape;

namespace Platform {

class IContactListener2D;
class Rigidbody2D;

// A collider joins the Rigidbody2D of its own object; without one it is a static body of its
// own that follows its transform. Shapes scale with the object's world scale. A trigger reports
// overlaps and stops nothing.
//
// Layers filter collisions: a collider meets another only when each one's layer is in the
// other's CollidesWith mask (balls leave their own layer out, so they pass through each other).
class Collider2D : public Component, private IPhysicsBodyOwner2D {
public:
    static constexpr int kLayerCount = 16;
    static constexpr uint16_t kAllLayers = 0xFFFF;

    ~Collider2D() override;

    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    const PhysicsMaterial2D& Material() const { return _material; }
    void SetMaterial(const PhysicsMaterial2D& material);
    int Layer() const { return _layer; }
    // 0 to kLayerCount - 1; anything else is refused with an error.
    void SetLayer(int layer);
    uint16_t CollidesWith() const { return _collidesWith; }
    void SetCollidesWith(uint16_t layerMask);
    // Shape centre relative to the object, in its local (scaled) units.
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    // The Rigidbody2D of its object, or null.
    Rigidbody2D* AttachedRigidbody() const;
    // The components of its object that listen for contacts, in the order added, enabled or
    // not. Looked up again only after the object's components changed.
    struct ContactListener {
        Component* component;
        IContactListener2D* listener;
    };
    const std::vector<ContactListener>& ContactListeners() const;
    // Its shape is in the world and its body takes part in the steps.
    bool IsSimulated() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Room for the usual few listeners is taken when the collider is made: a pooled object's
    // first contact, in the middle of play, then allocates nothing.
    Collider2D() { _listeners.reserve(4); }
    // The Box2D shape in body coordinates for the given world scale and offset; null (with an
    // error logged) when the settings make no valid shape.
    virtual std::unique_ptr<b2Shape> MakeShape(Vector2 scale, Vector2 offset) const = 0;
    // Derived setters call this after changing the shape.
    void RefreshShape();

private:
    friend class PhysicsBody2D;
    friend class Rigidbody2D;

    // Puts the fixture on the right body (its object's rigidbody or its own), made fresh.
    void Reattach();
    bool IsAttachedWhereItBelongs() const;
    void BuildFixture(PhysicsBody2D& body, Vector2 scale);
    // The same fixture anew on the same body, for a changed scale.
    void RefitFixture(PhysicsBody2D& body, Vector2 scale);
    void DestroyFixture();
    // The body went away with the fixture on it.
    void ForgetFixture();
    void RebuildBody() override;

    std::unique_ptr<PhysicsBody2D> _ownBody;  // the static body used when the object has no rigidbody
    PhysicsBody2D* _attachedTo = nullptr;     // the body holding the fixture
    b2Fixture* _fixture = nullptr;            // null while not in the world
    PhysicsMaterial2D _material;              // see Material
    Vector2 _offset;                          // see Offset
    uint16_t _collidesWith = kAllLayers;      // see CollidesWith
    int _layer = 0;                           // see Layer
    bool _trigger = false;                    // see IsTrigger
    // What the lookups among its object's components found, and the version they looked at.
    mutable std::vector<ContactListener> _listeners;      // see ContactListeners
    mutable Rigidbody2D* _rigidbody = nullptr;            // the object's Rigidbody2D, or null
    mutable uint32_t _lookedUpVersion = 0;                // the object's ComponentsVersion then
    mutable bool _lookedUp = false;                       // false until the first lookup
    void LookUpComponents() const;
};

}  // namespace Platform
