// A headless world with the physics phase in its frames, and the balls' size and bounce, for the
// physics tests.
#pragma once

#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "support/TestWorld.h"

namespace TestSupport {

constexpr float kBallRadius = 0.12f;
constexpr int kBallLayer = 1;  // the balls' own layer, which they leave out to pass each other
constexpr Platform::PhysicsMaterial2D kBallMaterial{0, 1};

struct PhysicsScene {
    TestWorld world;
    Platform::PhysicsSystem physics;
    PhysicsScene() { world.Engine().AddSystem(physics); }
    ~PhysicsScene() { world.Engine().RemoveSystem(physics); }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;
    Platform::PhysicsWorld2D& World() { return world.Scene().Extension<Platform::PhysicsWorld2D>(); }
};

}  // namespace TestSupport
