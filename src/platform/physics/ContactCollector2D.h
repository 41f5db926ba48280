// Box2D's contact callbacks, recorded for dispatch after the step (internal to the physics layer).
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Platform {

class Collider2D;

struct ContactEvent2D {
    ObjectPtr<Collider2D> colliderA;  // Box2D's fixture A
    ObjectPtr<Collider2D> colliderB;  // Box2D's fixture B
    bool began = true;                // false when the contact ended
    bool trigger = false;             // one side is a trigger
    Vector2 velocityA;                // the bodies' velocities when it happened
    Vector2 velocityB;
    Vector2 normal;                   // from A toward B
    Vector2 points[2];                // world contact points
    int pointCount = 0;
};

// Creating or destroying Box2D entities is not allowed inside these callbacks: they only record.
class ContactCollector2D final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    bool IsEmpty() const { return _events.empty(); }
    // Hands over everything recorded so far; what happens while those are dispatched is kept
    // for the next dispatch.
    void TakeEvents(std::vector<ContactEvent2D>& into);

private:
    void Record(b2Contact& contact, bool began);

    std::vector<ContactEvent2D> _events;  // in the order Box2D reported them
};

}  // namespace Platform
