// The physics world's stepping, time scale, transform sync, activation and scene changes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/PhysicsScene.h"
#include "support/TestWorld.h"

using namespace Platform;
using TestSupport::kBallMaterial;
using TestSupport::kBallRadius;
using TestSupport::PhysicsScene;

namespace {

// Runs small scenes for a known number of frames and compares the result with plain arithmetic: 60
// frames make one second, and a ball that meets nothing keeps its velocity. MakeWall and MakeBall
// put objects into a PhysicsScene; scene.world then steps the engine, while scene.World() is the
// physics world that is asked for step and body counts. The test of due steps calls Advance on
// that world directly, without engine frames. A missed collision shows as a velocity with the
// wrong sign or a ball on the far side of a wall.
SceneObject& MakeWall(PhysicsScene& scene, Vector2 center, Vector2 size, SceneObject* parent = nullptr) {
    SceneObject& wall = scene.world.Create("wall", parent);
    wall.GetTransform().SetPosition(center);
    // The position is set first, so the box is made where it belongs. Without a Rigidbody2D the
    // collider acts as a static body; a test that wants a kinematic one adds the component to the
    // returned object.
    wall.AddComponent<BoxCollider2D>(size);
    return wall;
}

// The body is added before the circle here; ComponentOrderDoesNotMatter does it the other way
// round. A ball that hits nothing travels velocity * frames / 60.
Rigidbody2D& MakeBall(PhysicsScene& scene, Vector2 position, Vector2 velocity) {
    SceneObject& ball = scene.world.Create("ball");
    ball.GetTransform().SetPosition(position);
    auto& body = ball.AddComponent<Rigidbody2D>();
    auto& circle = ball.AddComponent<CircleCollider2D>(kBallRadius);
    circle.SetMaterial(kBallMaterial);
    body.SetVelocity(velocity);
    return body;
}

TEST(PhysicsWorld2D, DynamicBodiesWriteTheirPositionsBack) {
    PhysicsScene scene;
    Rigidbody2D& ball = MakeBall(scene, {1, 2}, {6, -3});
    scene.world.Step(60);
    const Vector3 p = ball.GetTransform().Position();
    // One second at (6, -3) from (1, 2) ends at (7, -1), so neither gravity nor damping may act on
    // the ball. Transform and body are read separately because the step has to copy the result
    // from one to the other.
    EXPECT_NEAR(p.x, 7, 1e-3);
    EXPECT_NEAR(p.y, -1, 1e-3);
    EXPECT_NEAR(ball.Position().x, 7, 1e-3);
    EXPECT_EQ(scene.World().StepCount(), 60u);
}

TEST(PhysicsWorld2D, TimeScaleZeroStopsTheWorld) {
    PhysicsScene scene;
    Rigidbody2D& ball = MakeBall(scene, {0, 0}, {5, 0});
    scene.world.Step(3);
    const uint64_t steps = scene.World().StepCount();
    const Vector3 before = ball.GetTransform().Position();
    // The time scale is static, not part of the scene, so it must go back to 1 below before the
    // last step can move the ball.
    Time::SetTimeScale(0);
    scene.world.Step(30);
    EXPECT_EQ(scene.World().StepCount(), steps);
    EXPECT_EQ(ball.GetTransform().Position(), before);
    // Compared exactly: the body holds its velocity through the standstill and needs no new push
    // afterwards.
    EXPECT_EQ(ball.Velocity(), Vector2(5, 0));
    Time::SetTimeScale(1);
    scene.world.Step();
    EXPECT_GT(ball.GetTransform().Position().x, before.x);
}

// Advance returns how many fixed steps it ran. Zero, negative and NaN times run none, and ten
// seconds are cut to kMaxStepsPerFrame.
TEST(PhysicsWorld2D, RunsTheStepsThatAreDueAndCapsALongFrame) {
    struct Case {
        float seconds;
        int steps;
    };
    const float step = PhysicsWorld2D::kFixedStep;
    const Case cases[] = {
        {0, 0}, {-1, 0}, {NAN, 0}, {step * 0.5f, 0}, {step, 1}, {step * 3, 3}, {10, PhysicsWorld2D::kMaxStepsPerFrame},
    };
    for (const Case& c : cases) {
        // A new scene for each case, since Advance carries unused time over: the half step left by
        // one case would otherwise count towards the next.
        PhysicsScene scene;
        EXPECT_EQ(scene.World().Advance(c.seconds), c.steps) << c.seconds;
    }
    PhysicsScene scene;
    EXPECT_EQ(scene.World().Advance(step * 2.5f), 2);
    EXPECT_EQ(scene.World().Advance(step * 0.5f), 1);  // the carried half step
    EXPECT_EQ(scene.World().Advance(10), PhysicsWorld2D::kMaxStepsPerFrame);
    EXPECT_EQ(scene.World().Advance(step * 0.5f), 0);  // the dropped backlog is not carried
}

TEST(PhysicsWorld2D, AnInactiveObjectsBodyTakesNoPart) {
    PhysicsScene scene;
    // The wall covers x from 2.5 to 3.5. At 10 units a second the ball would be near x = 10 after
    // 60 frames, and near 0 again after 60 more if the wall did not turn it back.
    SceneObject& wall = MakeWall(scene, {3, 0}, {1, 10});
    wall.SetActive(false);
    Rigidbody2D& ball = MakeBall(scene, {0, 0}, {10, 0});
    scene.world.Step(60);
    EXPECT_GT(ball.Position().x, 5) << "passed where the inactive wall stands";

    ball.SetVelocity({-10, 0});
    wall.SetActive(true);
    scene.world.Step(60);
    EXPECT_GT(ball.Position().x, 3.5f) << "the wall is back";
    EXPECT_GT(ball.Velocity().x, 0);

    // An inactive ball stays put and comes back where game code moved it meanwhile.
    ball.Owner().SetActive(false);
    EXPECT_FALSE(ball.IsSimulated());
    const Vector3 parked = ball.GetTransform().Position();
    scene.world.Step(10);
    EXPECT_EQ(ball.GetTransform().Position(), parked);
    // The body has to take up this transform when it is activated. It also still has its speed of
    // 10 from the bounce, so one step later it is at 20 + 10/60, about 20.167.
    ball.GetTransform().SetPosition({20, 5});
    ball.Owner().SetActive(true);
    scene.world.Step();
    EXPECT_NEAR(ball.Position().x, 20 + 10.0f / 60, 1e-3);
    EXPECT_NEAR(ball.Position().y, 5, 1e-4);
}

TEST(PhysicsWorld2D, BodiesFollowAMovingParent) {
    PhysicsScene scene;
    SceneObject& store = scene.world.Create("store");
    SceneObject& block = MakeWall(scene, {0, 0}, {1, 1}, &store);
    // The block is a bare collider and this one has a kinematic body; both have to follow when the
    // parent moves, though neither transform is set directly.
    auto& kinematic = MakeWall(scene, {2, 0}, {1, 1}, &store).AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    store.GetTransform().SetPosition({0, 5});
    scene.world.Step();
    EXPECT_NEAR(kinematic.Position().x, 2, 1e-5);
    EXPECT_NEAR(kinematic.Position().y, 5, 1e-5);
    EXPECT_EQ(kinematic.GetTransform().Position(), Vector3(2, 5, 0)) << "not pushed back to where it was";

    // A ball where the block was passes; one where it is now bounces.
    Rigidbody2D& low = MakeBall(scene, {0, -2}, {0, 10});
    // The block now covers y from 4.5 to 5.5. In 20 frames a ball at speed 10 covers 3.33 units:
    // the low one goes from -2 to 1.33, through the block's old place around 0, while the high one
    // would reach 6.33 and is turned back on the way.
    Rigidbody2D& high = MakeBall(scene, {0, 3}, {0, 10});
    scene.world.Step(20);
    EXPECT_GT(low.Velocity().y, 0);
    EXPECT_LT(high.Velocity().y, 0);
    EXPECT_LT(high.Position().y, 4.5f - kBallRadius + 0.01f);
    EXPECT_TRUE(block.GetComponent<BoxCollider2D>()->IsSimulated());
}

TEST(PhysicsWorld2D, KinematicMovePositionArrivesInOneStep) {
    PhysicsScene scene;
    SceneObject& paddle = MakeWall(scene, {0, 0}, {2, 0.5f});
    auto& body = paddle.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    scene.world.Step();
    body.MovePosition({1, 0.5f});
    scene.world.Step();
    EXPECT_NEAR(body.Position().x, 1, 1e-4);
    EXPECT_NEAR(body.Position().y, 0.5f, 1e-4);
    EXPECT_NEAR(paddle.GetTransform().Position().x, 1, 1e-4);
    // One unit in one step equals 60 units a second. Were such a speed left on the body, the five
    // steps below would carry it on to x = 6.
    EXPECT_EQ(body.Velocity(), Vector2(0, 0));
    scene.world.Step(5);
    EXPECT_NEAR(body.Position().x, 1, 1e-4);
}

TEST(PhysicsWorld2D, ComponentOrderDoesNotMatter) {
    PhysicsScene scene;
    SceneObject& ball = scene.world.Create("ball");
    // The collider exists before there is a body to attach to, so adding the Rigidbody2D has to
    // take it over.
    ball.AddComponent<CircleCollider2D>(kBallRadius).SetMaterial(kBallMaterial);
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.SetVelocity({0, 6});
    scene.world.Step(30);
    EXPECT_NEAR(ball.GetTransform().Position().y, 3, 1e-3);
    EXPECT_EQ(ball.GetComponent<CircleCollider2D>()->AttachedRigidbody(), &body);

    // Without its rigidbody the collider stays in the world as a static body of its own.
    body.Destroy();
    scene.world.Step();
    auto* circle = ball.GetComponent<CircleCollider2D>();
    EXPECT_EQ(circle->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(circle->IsSimulated());
    Rigidbody2D& other = MakeBall(scene, {0, 0}, {0, 10});
    scene.world.Step(30);
    EXPECT_LT(other.Velocity().y, 0) << "bounced off the now static ball";
}

TEST(PhysicsWorld2D, ObjectsBuiltInactiveJoinWhenActivated) {
    PhysicsScene scene;
    SceneObject& holder = scene.world.Create("pool");
    // Deactivated before the ball is created, so the body and collider are added under an inactive
    // parent and have never been simulated.
    holder.SetActive(false);
    SceneObject& ball = scene.world.Create("ball", &holder);
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>(kBallRadius);
    body.SetVelocity({3, 0});
    EXPECT_FALSE(body.IsSimulated());
    scene.world.Step(10);
    EXPECT_EQ(ball.GetTransform().Position(), Vector3(0, 0, 0));
    holder.SetActive(true);
    EXPECT_TRUE(body.IsSimulated());
    scene.world.Step(20);
    // Twenty frames at speed 3 give 1. Had the ten inactive frames counted as well, it would be
    // 1.5.
    EXPECT_NEAR(ball.GetTransform().Position().x, 1, 1e-3);
}

TEST(PhysicsWorld2D, BodiesKeptAcrossALoadMoveToTheKeptWorld) {
    // Loading before the first step covers a body that the old world has never stepped.
    for (const bool stepBeforeLoad : {true, false}) {
        PhysicsScene scene;
        scene.world.Engine().RegisterScene("Next", [](Scene&) {});
        Rigidbody2D& kept = MakeBall(scene, {0, 0}, {6, 0});
        // This second ball is not kept, so it goes with its scene while the first one changes
        // worlds.
        MakeBall(scene, {0, 5}, {6, 0});
        kept.Owner().KeepAcrossLoads();
        if (stepBeforeLoad) scene.world.Step();
        ASSERT_TRUE(scene.world.Engine().LoadSceneNow("Next"));
        // Read after the load, so the 3 units (30 frames at speed 6) measure movement in the new
        // world alone.
        const float startX = kept.Position().x;
        scene.world.Step(30);
        EXPECT_TRUE(kept.IsSimulated()) << stepBeforeLoad;
        EXPECT_NEAR(kept.GetTransform().Position().x, startX + 3, 1e-3) << stepBeforeLoad;
        EXPECT_EQ(kept.Velocity(), Vector2(6, 0)) << stepBeforeLoad;
        EXPECT_NE(scene.world.Engine().KeptScene().FindExtension<PhysicsWorld2D>(), nullptr);
    }
}

TEST(PhysicsWorld2D, ReloadingASceneGivesItAFreshWorld) {
    PhysicsScene scene;
    scene.world.Engine().RegisterScene("Field", [](Scene& field) {
        SceneObject& wall = SceneObject::CreateIn(field, "wall");
        wall.GetTransform().SetPosition({3, 0});
        wall.AddComponent<BoxCollider2D>(Vector2(1, 10));
        SceneObject& ball = SceneObject::CreateIn(field, "ball");
        ball.AddComponent<Rigidbody2D>().SetVelocity({10, 0});
        ball.AddComponent<CircleCollider2D>(kBallRadius).SetMaterial(kBallMaterial);
    });
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(scene.world.Engine().LoadSceneNow("Field"));
        scene.world.Step(30);
        // Looked up again after each load, as the ball of the previous load is gone. Unhindered it
        // would be at x = 5 after 30 frames; the wall's near side is at 2.5.
        Rigidbody2D* ball = scene.world.Scene().FindRoot("ball")->GetComponent<Rigidbody2D>();
        EXPECT_LT(ball->Velocity().x, 0) << "bounced in load " << load;
        // The wall's collider counts as a body beside the ball. Bodies left over from earlier
        // loads would raise the count to 4 and then 6.
        EXPECT_EQ(scene.World().BodyCount(), 2u);
    }
}

}  // namespace
