// Relays the physics contacts of its object to wired events.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/physics/Contact2D.h"

namespace Tolvaris::GameComponents::ColliderListener {

// Forwards trigger and collision entries to the matching wired event, inside the physics callback
// itself. The class holds no state besides its two events and filters nothing, so choosing which
// contacts matter is left to the handlers wired to it.
class ColliderListener : public Platform::Component, public Platform::IContactListener2D {
public:
    void OnTriggerEnter2D(Platform::Collider2D& other) override { onTriggerEnter2D.Invoke(other); }
    void OnCollisionEnter2D(const Platform::Collision2D& collision) override { onCollisionEnter2D.Invoke(collision); }

    Platform::BoundEvent<Platform::Collider2D&> onTriggerEnter2D;
    Platform::BoundEvent<const Platform::Collision2D&> onCollisionEnter2D;
};

}  // namespace Tolvaris::GameComponents::ColliderListener
