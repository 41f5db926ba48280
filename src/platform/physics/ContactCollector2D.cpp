// Records Box2D's begin and end contact callbacks.
#include "platform/physics/ContactCollector2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "platform/physics/Collider2D.h"

namespace Platform {

namespace {
// Turns each Box2D begin or end callback into an event that can still be read after the step. Both
// callbacks pass through Record, which appends to one list, and TakeEvents later moves that list
// into the caller's buffer.
Collider2D* ColliderOf(b2Fixture& fixture) {
    return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

Vector2 ToVector(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace

void ContactCollector2D::BeginContact(b2Contact* contact) { Record(*contact, true); }

void ContactCollector2D::EndContact(b2Contact* contact) { Record(*contact, false); }

void ContactCollector2D::Record(b2Contact& contact, bool began) {
    b2Fixture& a = *contact.GetFixtureA();
    b2Fixture& b = *contact.GetFixtureB();
    Collider2D* colliderA = ColliderOf(a);
    Collider2D* colliderB = ColliderOf(b);
    if (!colliderA || !colliderB) return;
    ContactEvent2D& e = _events.emplace_back();
    e.colliderA = colliderA;
    e.colliderB = colliderB;
    e.began = began;
    e.trigger = a.IsSensor() || b.IsSensor();
    // Box2D reports a beginning contact before solving it, so these are the speeds before the
    // bounce.
    e.velocityA = ToVector(a.GetBody()->GetLinearVelocity());
    e.velocityB = ToVector(b.GetBody()->GetLinearVelocity());
    // Ended contacts and sensor pairs keep pointCount 0.
    if (!began || e.trigger) return;
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    e.normal = ToVector(manifold.normal);
    e.pointCount = contact.GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount; ++i) e.points[i] = ToVector(manifold.points[i]);
}

void ContactCollector2D::TakeEvents(std::vector<ContactEvent2D>& into) {
    // Cleared first because the swap makes this buffer the next recording list; old events would
    // otherwise come round again.
    into.clear();
    into.swap(_events);
}

}  // namespace Platform
