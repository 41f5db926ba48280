// What a contact tells the components of both objects, and the listener interface they implement.
#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

struct ContactPoint2D {
    Vector2 point;   // world position, on the touching surfaces
    Vector2 normal;  // unit, pointing from the other object toward the receiving one
};

// A collision as one side sees it. The references go empty if their objects are destroyed by an
// earlier listener of the same dispatch.
struct Collision2D {
    ObjectPtr<Collider2D> collider;         // the other side's collider
    ObjectPtr<Rigidbody2D> rigidbody;       // the other side's body; empty for a plain collider
    ObjectPtr<Collider2D> otherCollider;    // the receiving side's collider
    ObjectPtr<Rigidbody2D> otherRigidbody;  // the receiving side's body, if any
    Vector2 relativeVelocity;               // the other side's velocity minus the receiving side's
    std::array<ContactPoint2D, 2> contacts; // the first ContactCount() are valid
    int contactCount = 0;                   // 1 or 2 when touching; 0 on exit

    int ContactCount() const { return contactCount; }
    // The first contact is what the game reads; index past the count gives the first one.
    const ContactPoint2D& GetContact(int index) const {
        return contacts[index >= 0 && index < contactCount ? index : 0];
    }
};

// Implemented by components that want the contacts of their object. Calls arrive after the fixed
// step in which the contact began or ended, only while the component is enabled and its object
// active. Bodies may be created, moved, deactivated or destroyed from inside these calls.
class IContactListener2D {
public:
    virtual ~IContactListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace Platform
