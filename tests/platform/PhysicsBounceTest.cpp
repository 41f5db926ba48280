// How balls bounce: without loss off walls and shapes, and never through a wall or a block.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/PhysicsScene.h"
#include "support/TestWorld.h"

using namespace Platform;
using TestSupport::kBallLayer;
using TestSupport::kBallMaterial;
using TestSupport::kBallRadius;
using TestSupport::PhysicsScene;

namespace {

SceneObject& MakeBox(PhysicsScene& scene, Vector2 center, Vector2 size, SceneObject* parent = nullptr) {
    SceneObject& box = scene.world.Create("box", parent);
    box.GetTransform().SetPosition(center);
    box.AddComponent<BoxCollider2D>(size);
    return box;
}

Rigidbody2D& MakeBall(PhysicsScene& scene, Vector2 position, Vector2 velocity) {
    SceneObject& ball = scene.world.Create("ball");
    ball.GetTransform().SetPosition(position);
    auto& body = ball.AddComponent<Rigidbody2D>();
    auto& circle = ball.AddComponent<CircleCollider2D>(kBallRadius);
    circle.SetMaterial(kBallMaterial);
    circle.SetLayer(kBallLayer);
    circle.SetCollidesWith(Collider2D::kAllLayers & ~(1u << kBallLayer));
    body.SetVelocity(velocity);
    return body;
}

Vector2 FromAngle(float degrees, float speed) {
    return {speed * std::cos(degrees * Mathf::kDeg2Rad), speed * std::sin(degrees * Mathf::kDeg2Rad)};
}

TEST(BallBounce, OffAWallKeepsItsSpeedAndMirrorsItsPath) {
    struct Case {
        float speed;
        float degreesFromWall;  // 90 is head-on
    };
    // The last two are slow and shallow: with Box2D's default threshold they would slide along the wall.
    const Case cases[] = {{20, 90}, {30, 60}, {10, 45}, {25, 20}, {1, 5}, {0.3f, 10}};
    for (const Case c : cases) {
        PhysicsScene scene;
        MakeBox(scene, {3, 0}, {2, 40});  // face at x = 2
        const Vector2 v = FromAngle(90 - c.degreesFromWall, c.speed);
        Rigidbody2D& ball = MakeBall(scene, {2 - kBallRadius - 0.05f, 0}, v);
        for (int frame = 0; frame < 600 && ball.Velocity().x > 0; ++frame) scene.world.Step();
        scene.world.Step();
        EXPECT_NEAR(ball.Velocity().x, -v.x, 1e-4f * c.speed) << c.speed << " at " << c.degreesFromWall;
        EXPECT_NEAR(ball.Velocity().y, v.y, 1e-4f * c.speed) << c.speed << " at " << c.degreesFromWall;
        EXPECT_LT(ball.Position().x, 2 - kBallRadius + 0.01f);
    }
}

TEST(BallBounce, OffATriangleFollowsItsSlantedFace) {
    PhysicsScene scene;
    SceneObject& wedge = scene.world.Create("wedge");
    wedge.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {2, 0}, {0, 2}});
    // Moving left into the face x + y = 2, whose normal is (1, 1) / sqrt 2: out it goes straight up.
    Rigidbody2D& ball = MakeBall(scene, {2.5f, 0.5f}, {-10, 0});
    scene.world.Step(20);
    EXPECT_NEAR(ball.Velocity().x, 0, 1e-3);
    EXPECT_NEAR(ball.Velocity().y, 10, 1e-3);
}

TEST(BallBounce, ShapesGrowWithTheirObjectsScale) {
    PhysicsScene scene;
    SceneObject& box = MakeBox(scene, {3, 0}, {1, 1});
    box.GetTransform().SetLocalScale({2, 2, 1});  // face at x = 2 instead of 2.5
    Rigidbody2D& ball = MakeBall(scene, {0, 0}, {10, 0});
    scene.world.Step(30);
    EXPECT_LT(ball.Velocity().x, 0);
    EXPECT_NEAR(ball.Position().x, 2 - kBallRadius - 10 * (30 / 60.0f - (2 - kBallRadius) / 10), 0.02);

    box.GetTransform().SetLocalScale({1, 1, 1});  // back to a face at x = 2.5
    Rigidbody2D& next = MakeBall(scene, {0, 0.2f}, {10, 0});
    for (int frame = 0; frame < 60 && next.Velocity().x > 0; ++frame) scene.world.Step();
    EXPECT_GT(next.Position().x, 2.2f);
}

// Many fast balls in a closed box of thick walls and unit blocks, kept at top speed as the game
// does: none may leave the box or end a step with its centre inside a block.
TEST(BallBounce, SoakNoBallLeavesTheBoxOrEntersABlock) {
    constexpr float kWidth = 9;
    constexpr float kHeight = 16;
    constexpr float kSpeed = 30;
    constexpr int kBalls = 150;
    constexpr int kSteps = 3000;
    PhysicsScene scene;
    MakeBox(scene, {-1, kHeight / 2}, {2, kHeight + 4});
    MakeBox(scene, {kWidth + 1, kHeight / 2}, {2, kHeight + 4});
    MakeBox(scene, {kWidth / 2, -1}, {kWidth + 4, 2});
    MakeBox(scene, {kWidth / 2, kHeight + 1}, {kWidth + 4, 2});
    // A store of blocks in a checker of rows, touching each other and the side walls.
    SceneObject& store = scene.world.Create("store");
    std::vector<Vector2> blocks;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 9; ++column) {
            if ((row + column) % 3 == 0) continue;
            const Vector2 center(column + 0.5f, 6.5f + row);
            MakeBox(scene, center, {1, 1}, &store);
            blocks.push_back(center);
        }
    }
    std::vector<Rigidbody2D*> balls;
    for (int i = 0; i < kBalls; ++i) {
        const float degrees = Random::Range(5.0f, 175.0f);
        balls.push_back(&MakeBall(scene, {Random::Range(0.5f, 8.5f), Random::Range(0.5f, 5.0f)}, FromAngle(degrees, kSpeed)));
    }
    int escapes = 0;
    int insideBlock = 0;
    for (int step = 0; step < kSteps; ++step) {
        scene.world.Step();
        for (Rigidbody2D* ball : balls) {
            const Vector2 p = ball->GetTransform().Position().XY();
            if (p.x < 0 || p.x > kWidth || p.y < 0 || p.y > kHeight) ++escapes;
            for (const Vector2 b : blocks) {
                if (std::fabs(p.x - b.x) < 0.5f && std::fabs(p.y - b.y) < 0.5f) ++insideBlock;
            }
            const Vector2 v = ball->Velocity();
            const float speed = v.Magnitude();
            if (speed > 1e-3f) ball->SetVelocity(v * (kSpeed / speed));
        }
    }
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(insideBlock, 0);
}

}  // namespace
