// The per-scene Box2D world: fixed steps, transform sync and contact dispatch.
#include "platform/physics/PhysicsWorld2D.h"

#include <box2d/b2_world.h>

#include <array>
#include <cmath>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact2D.h"
#include "platform/physics/ContactCollector2D.h"
#include "platform/physics/PhysicsBody2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

namespace {
// Frame times are floats; without some slack 1/60 s frames would now and then run no step.
constexpr double kStepSlack = 1e-6;

struct Listener {
    ObjectPtr<Component> component;
    IContactListener2D* listener = nullptr;
};

// The enabled listeners of one object at one moment; an object has a few, so they stay on the stack.
class ListenerList {
public:
    explicit ListenerList(const Collider2D& collider) {
        for (const Collider2D::ContactListener& l : collider.ContactListeners()) {
            if (!l.component->IsActiveAndEnabled()) continue;
            if (_count < _inline.size()) _inline[_count] = {l.component, l.listener};
            else _more.push_back({l.component, l.listener});
            ++_count;
        }
    }
    size_t Count() const { return _count; }
    const Listener& At(size_t i) const { return i < _inline.size() ? _inline[i] : _more[i - _inline.size()]; }

private:
    std::array<Listener, 6> _inline{};
    std::vector<Listener> _more;  // beyond the inline ones
    size_t _count = 0;
};

Collision2D MakeCollision(const ContactEvent2D& e, bool sideA, Collider2D& self, Collider2D& other) {
    Collision2D c;
    c.collider = &other;
    c.rigidbody = other.AttachedRigidbody();
    c.otherCollider = &self;
    c.otherRigidbody = self.AttachedRigidbody();
    c.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    c.contactCount = e.began ? e.pointCount : 0;
    // Box2D's normal points from A to B; each side gets the one pointing at itself.
    const Vector2 normal = sideA ? -e.normal : e.normal;
    for (int i = 0; i < c.contactCount; ++i) c.contacts[i] = {e.points[i], normal};
    return c;
}

// Whether a contact reaches anyone is settled once, before either side hears of it, so that
// what the first side does (switching the other off, say) does not depend on Box2D's order.
bool IsDeliverable(const ContactEvent2D& e) {
    const Collider2D* a = e.colliderA.Get();
    const Collider2D* b = e.colliderB.Get();
    if (!a || !b) return false;
    return !e.began || (a->IsActiveAndEnabled() && b->IsActiveAndEnabled());
}

// One side of a contact: its enabled listeners, until its own object is switched off or the
// other side is destroyed (a switched-off other side still hears the rest).
void DeliverToSide(const ContactEvent2D& e, bool sideA) {
    const ObjectPtr<Collider2D>& selfPtr = sideA ? e.colliderA : e.colliderB;
    const ObjectPtr<Collider2D>& otherPtr = sideA ? e.colliderB : e.colliderA;
    Collider2D* self = selfPtr.Get();
    Collider2D* other = otherPtr.Get();
    if (!self || !other || !self->Owner().ActiveInHierarchy()) return;
    const ListenerList listeners(*self);
    if (listeners.Count() == 0) return;
    const Collision2D collision = e.trigger ? Collision2D{} : MakeCollision(e, sideA, *self, *other);
    for (size_t i = 0; i < listeners.Count(); ++i) {
        const Listener& l = listeners.At(i);
        Component* c = l.component.Get();
        self = selfPtr.Get();
        other = otherPtr.Get();
        if (!self || !other || !self->Owner().ActiveInHierarchy()) return;
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (e.trigger) {
            if (e.began) l.listener->OnTriggerEnter2D(*other);
            else l.listener->OnTriggerExit2D(*other);
        } else {
            if (e.began) l.listener->OnCollisionEnter2D(collision);
            else l.listener->OnCollisionExit2D(collision);
        }
    }
}
}  // namespace

PhysicsWorld2D::PhysicsWorld2D(Scene& scene)
    : _scene(scene), _contacts(std::make_unique<ContactCollector2D>()),
      _world(std::make_unique<b2World>(b2Vec2(0, 0))) {
    ApplySettings(*_world);
    _world->SetContactListener(_contacts.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The scene's own objects are gone by now; what is left moved to another scene (kept across
    // the load) before any step could move it over. Those carry on in that scene's world.
    const std::vector<PhysicsBody2D*> bodies = std::move(_bodies);
    _bodies.clear();
    _enabledBodies.clear();
    std::vector<IPhysicsBodyOwner2D*> moved;
    for (PhysicsBody2D* body : bodies) {
        if (body->LeftWorldScene() && !body->Object().IsDestroyed()) moved.push_back(&body->Owner());
        body->Orphan();
    }
    _world->SetContactListener(nullptr);
    _world.reset();
    for (IPhysicsBodyOwner2D* owner : moved) owner->RebuildBody();
}

void PhysicsWorld2D::ApplySettings(b2World& world) {
    world.SetGravity(b2Vec2(0, 0));
    // Nothing here rests for long, and a sleeping ball would miss a block moved onto it.
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(kContinuousCollision);
    world.SetSubStepping(false);
    world.SetWarmStarting(true);
}

bool PhysicsWorld2D::IsLocked() const { return _world->IsLocked(); }

int PhysicsWorld2D::Advance(float scaledSeconds) {
    if (!(scaledSeconds > 0) || !std::isfinite(scaledSeconds)) return 0;
    _pendingSeconds += scaledSeconds;
    int steps = 0;
    while (_pendingSeconds + kStepSlack >= kFixedStep) {
        if (steps == kMaxStepsPerFrame) {
            _pendingSeconds = 0;
            break;
        }
        _pendingSeconds -= kFixedStep;
        Step();
        ++steps;
    }
    return steps;
}

void PhysicsWorld2D::Step() {
    PullTransforms();
    _world->Step(kFixedStep, kVelocityIterations, kPositionIterations);
    ++_stepCount;
    PushTransforms();
    DispatchContacts();
}

void PhysicsWorld2D::Register(PhysicsBody2D& body) {
    body._slot = _bodies.size();
    _bodies.push_back(&body);
}

void PhysicsWorld2D::Unregister(PhysicsBody2D& body) {
    const size_t slot = body._slot;
    if (slot >= _bodies.size() || _bodies[slot] != &body) return;
    _bodies[slot] = _bodies.back();
    _bodies[slot]->_slot = slot;
    _bodies.pop_back();
}

void PhysicsWorld2D::Activate(PhysicsBody2D& body) {
    if (body._enabledSlot != PhysicsBody2D::kNoSlot) return;
    body._enabledSlot = _enabledBodies.size();
    _enabledBodies.push_back(&body);
}

void PhysicsWorld2D::Deactivate(PhysicsBody2D& body) {
    const size_t slot = body._enabledSlot;
    if (slot >= _enabledBodies.size() || _enabledBodies[slot] != &body) return;
    _enabledBodies[slot] = _enabledBodies.back();
    _enabledBodies[slot]->_enabledSlot = slot;
    _enabledBodies.pop_back();
    body._enabledSlot = PhysicsBody2D::kNoSlot;
}

void PhysicsWorld2D::PullTransforms() {
    std::vector<IPhysicsBodyOwner2D*> moved;
    for (PhysicsBody2D* body : _enabledBodies) {
        if (body->LeftWorldScene()) moved.push_back(&body->Owner());
        else body->PullTransform();
    }
    // Objects kept across loads or parented into another scene continue in that scene's world;
    // disabled ones move over when they are enabled again, or when this world goes.
    for (IPhysicsBodyOwner2D* owner : moved) owner->RebuildBody();
}

void PhysicsWorld2D::PushTransforms() {
    for (PhysicsBody2D* body : _enabledBodies) {
        if (body->Type() != RigidbodyType2D::Static) body->PushTransform();
    }
}

void PhysicsWorld2D::DispatchContacts() {
    if (_contacts->IsEmpty()) return;
    // Two buffers trade places every step, so a steady game allocates nothing here.
    std::vector<ContactEvent2D> events = std::move(_dispatchBuffer);
    _contacts->TakeEvents(events);
    for (const ContactEvent2D& e : events) {
        if (!IsDeliverable(e)) continue;
        DeliverToSide(e, true);
        DeliverToSide(e, false);
    }
    events.clear();
    _dispatchBuffer = std::move(events);
}

}  // namespace Platform
