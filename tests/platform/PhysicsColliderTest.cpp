// Collider settings from outside: bad values are refused with an error and never crash.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// Hands colliders and rigidbodies unusable numbers through their public calls and checks that each
// is refused with a logged error while the object goes on working. A LogCapture is created before
// the bad call so that it can catch the message, and the tests then look at what the component
// kept. The scene fixture joins a physics system to a test world's engine. Its destructor takes
// the system out again while both members still exist, because physics, declared last, is
// destroyed before world.
struct PhysicsScene {
    TestSupport::TestWorld world;
    PhysicsSystem physics;
    PhysicsScene() { world.Engine().AddSystem(physics); }
    ~PhysicsScene() { world.Engine().RemoveSystem(physics); }
};

TEST(Collider2D, MakesNoShapeFromBadSettings) {
    struct Case {
        std::string name;
        // Returns the base reference so that one loop can check circles, boxes and polygons alike.
        // The lambdas spell out the reference as their return type, since a deduced one would be a
        // value.
        std::function<Collider2D&(SceneObject&)> add;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"zero radius", [](SceneObject& o) -> Collider2D& { return o.AddComponent<CircleCollider2D>(0.0f); },
         "A circle collider needs a radius of at least 0.005 after scaling"},
        {"NaN radius", [](SceneObject& o) -> Collider2D& { return o.AddComponent<CircleCollider2D>(NAN); },
         "A circle collider needs a radius of at least 0.005 after scaling"},
        {"flat box", [](SceneObject& o) -> Collider2D& { return o.AddComponent<BoxCollider2D>(Vector2(1, 0)); },
         "A box collider needs a width and height of at least 0.01 after scaling"},
        {"negative box", [](SceneObject& o) -> Collider2D& { return o.AddComponent<BoxCollider2D>(Vector2(-1, 1)); },
         "A box collider needs a width and height of at least 0.01 after scaling"},
        {"two points",
         [](SceneObject& o) -> Collider2D& {
             return o.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 0}});
         },
         "A polygon collider needs 3 to 8 points, not 2"},
        {"nine points",
         [](SceneObject& o) -> Collider2D& {
             std::vector<Vector2> points;
             // Steps of 0.7 radians put the last point at 5.6, short of a full turn of about 6.28,
             // so the nine points are distinct corners of a convex shape and only their number is
             // wrong.
             for (int i = 0; i < 9; ++i) points.push_back({std::cos(i * 0.7f), std::sin(i * 0.7f)});
             return o.AddComponent<PolygonCollider2D>(points);
         },
         "A polygon collider needs 3 to 8 points, not 9"},
        {"collinear points",
         [](SceneObject& o) -> Collider2D& {
             // All four points lie on y = x, so their number is acceptable but the area is zero.
             return o.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}});
         },
         "A polygon collider's points enclose no area"},
        {"welded points",
         [](SceneObject& o) -> Collider2D& {
             // This triangle does have an area, 0.0000005, but its corners are only 0.001 apart.
             // It is refused with the same message as points on one line.
             return o.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {0.001f, 0}, {0, 0.001f}});
         },
         "A polygon collider's points enclose no area"},
        {"infinite point",
         [](SceneObject& o) -> Collider2D& {
             return o.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {INFINITY, 0}, {0, 1}});
         },
         "A polygon collider's points must be finite"},
    };
    for (const Case& c : cases) {
        // A new scene and log for each case keep one case's error from satisfying the next.
        PhysicsScene scene;
        LogCapture log;
        SceneObject& object = scene.world.Create(c.name);
        object.AddComponent<Rigidbody2D>();
        Collider2D& collider = c.add(object);
        EXPECT_FALSE(collider.IsSimulated()) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
        // The refused collider stays on an object with a rigidbody, so these steps check that a
        // body without a shape does no harm.
        scene.world.Step(3);
    }
}

TEST(Collider2D, RefusesBadLayersMaterialsAndOffsets) {
    PhysicsScene scene;
    LogCapture log;
    auto& circle = scene.world.Create("c").AddComponent<CircleCollider2D>(0.5f);
    // 16 and -1 lie just outside the two ends of the range 0-15. Neither is clamped to the nearest
    // layer: the old value stays.
    circle.SetLayer(16);
    circle.SetLayer(-1);
    EXPECT_EQ(circle.Layer(), 0);
    EXPECT_EQ(log.Count("Physics layer 16 is out of range 0-15"), 1u);
    EXPECT_EQ(log.Count("Physics layer -1 is out of range 0-15"), 1u);
    // Each material has one bad field and one good one, and a single bad field refuses the whole
    // pair.
    circle.SetMaterial({-1, 1});
    circle.SetMaterial({0, NAN});
    EXPECT_EQ(circle.Material().friction, PhysicsMaterial2D{}.friction);
    EXPECT_EQ(log.Count("A physics material needs a finite, non-negative friction and bounciness"), 2u);
    circle.SetOffset({NAN, 0});
    EXPECT_EQ(circle.Offset(), Vector2(0, 0));
    // The refused calls leave the circle in the world with the shape it had from its radius of
    // 0.5.
    EXPECT_TRUE(circle.IsSimulated());
}

TEST(Collider2D, ATooSmallShapeFixedLaterJoinsTheWorld) {
    PhysicsScene scene;
    LogCapture log;
    SceneObject& object = scene.world.Create("grows");
    auto& circle = object.AddComponent<CircleCollider2D>(0.0f);
    EXPECT_FALSE(circle.IsSimulated());
    // No step comes between this call and the check, so a usable radius must make the shape at
    // once. The scale changes below go through the transform and are looked at after a step.
    circle.SetRadius(0.3f);
    EXPECT_TRUE(circle.IsSimulated());
    object.GetTransform().SetLocalScale({0, 0, 1});
    scene.world.Step();
    EXPECT_FALSE(circle.IsSimulated()) << "scaled to nothing";
    // A shape lost to scaling is not lost for good: the radius of 0.3 is still known and is tried
    // again at the new scale.
    object.GetTransform().SetLocalScale({1, 1, 1});
    scene.world.Step();
    EXPECT_TRUE(circle.IsSimulated());
}

TEST(Rigidbody2D, RefusesNonFiniteValues) {
    PhysicsScene scene;
    LogCapture log;
    SceneObject& object = scene.world.Create("ball");
    auto& body = object.AddComponent<Rigidbody2D>();
    object.AddComponent<CircleCollider2D>(0.1f);
    // A good value goes in first, so that the check can tell a refused call from one that resets
    // the velocity or takes over only its finite half.
    body.SetVelocity({1, 2});
    body.SetVelocity({NAN, 0});
    body.SetPosition({INFINITY, 0});
    body.MovePosition({0, NAN});
    EXPECT_EQ(body.Velocity(), Vector2(1, 2));
    EXPECT_EQ(log.Count("A rigidbody velocity must be finite"), 1u);
    // SetPosition and MovePosition report the same message, hence two entries for one bad call to
    // each.
    EXPECT_EQ(log.Count("A rigidbody position must be finite"), 2u);
    scene.world.Step();
    EXPECT_TRUE(std::isfinite(object.GetTransform().Position().x));
}

}  // namespace
