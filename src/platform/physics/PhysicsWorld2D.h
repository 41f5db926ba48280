// One Box2D world per scene: the fixed step, transform sync and contact dispatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"

class b2World;

namespace Platform {

class ContactCollector2D;
struct ContactEvent2D;
class PhysicsBody2D;

// Made on first use through Scene::Extension<PhysicsWorld2D>() and destroyed with its scene.
//
// A step: bodies whose transforms moved (a moving parent, a teleport by game code) follow them,
// Box2D steps, dynamic bodies write their positions back, then the contacts collected during the
// step are dispatched to the components of both objects. Box2D entities are never created or
// destroyed inside Box2D callbacks: those only record what happened.
class PhysicsWorld2D final : public SceneExtension {
public:
    // One step per frame at 60 frames per second. The balls (10-30 units/s, radius 0.12) move
    // up to four radii per step, so they rely on Box2D's continuous collision, which sweeps
    // dynamic bodies against static and kinematic ones; balls meet nothing else. Box2D's
    // b2_maxTranslation (2 units per step) leaves room for 120 units/s.
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // A long frame drops the time beyond this instead of spiralling into ever longer frames.
    static constexpr int kMaxStepsPerFrame = 8;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    static constexpr bool kContinuousCollision = true;
    // Any approaching contact bounces, so a slow ball at a shallow angle does not slide along a wall.
    static constexpr float kRestitutionThreshold = 0;

    explicit PhysicsWorld2D(Scene& scene);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // Gathers scaled seconds and runs the fixed steps now due (none while the time scale is 0),
    // at most kMaxStepsPerFrame. Returns how many ran.
    int Advance(float scaledSeconds);
    // One fixed step with its contact dispatch.
    void Step();
    uint64_t StepCount() const { return _stepCount; }
    // True while Box2D steps; bodies cannot be changed then (nothing of ours runs then anyway).
    bool IsLocked() const;

    Scene& GetScene() const { return _scene; }
    size_t BodyCount() const { return _bodies.size(); }

    // Gravity, sleeping and continuous collision as this layer sets them; the benchmark gives
    // plain Box2D the same.
    static void ApplySettings(b2World& world);
    // For the bodies of this layer and for benchmarks; game code goes through the components.
    b2World& Box2DWorld() { return *_world; }

private:
    friend class PhysicsBody2D;

    void Register(PhysicsBody2D& body);
    void Unregister(PhysicsBody2D& body);
    // Steps visit enabled bodies only: a pool of idle balls costs nothing.
    void Activate(PhysicsBody2D& body);
    void Deactivate(PhysicsBody2D& body);
    void PullTransforms();
    void PushTransforms();
    void DispatchContacts();

    Scene& _scene;                                 // the scene this world belongs to
    std::unique_ptr<ContactCollector2D> _contacts; // records contacts during a step
    std::vector<ContactEvent2D> _dispatchBuffer;        // the events of the last dispatch, emptied
    std::unique_ptr<b2World> _world;               // the Box2D world
    std::vector<PhysicsBody2D*> _bodies;           // every live body, each knowing its slot
    std::vector<PhysicsBody2D*> _enabledBodies;    // the enabled ones, each knowing its slot
    double _pendingSeconds = 0;                    // scaled time not yet stepped
    uint64_t _stepCount = 0;                       // fixed steps run so far
};

}  // namespace Platform
