// shot100 and shot1000: a volley of balls into a full board, through the physics layer and
// through plain Box2D stepping the same bodies with the same settings.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BenchFigure.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Contact2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Bench {

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

// The board: nine columns, twelve full rows of unit boxes above six free rows, thick walls
// around it, and the bottom line as a trigger with a floor under it.
constexpr int kColumns = 9;
constexpr int kRows = 12;
constexpr int kFreeRows = 6;
// 18 units, the six free rows plus the twelve filled ones. The walls, the ceiling and the launch
// angles all assume the field runs from y 0 to here.
constexpr float kTop = kFreeRows + kRows;
constexpr float kBallRadius = 0.12f;
constexpr float kBallSpeed = 20;
// Both sides fire on steps 0, 3, 6 and so on, so the last of 100 balls leaves on step 297.
constexpr int kStepsPerBall = 3;
// Balls sit on a layer of their own so that their collision mask can leave out just that layer.
// Both sides build the same filter from the bit below.
constexpr int kBallLayer = 1;
constexpr uint16_t kBallBit = 1u << kBallLayer;
// The launch point is (4.5, 0.17). The bottom line's top edge is at y 0, so a new ball of radius
// 0.12 starts 0.05 clear of it and does not touch the trigger at launch.
constexpr Vector2 kLaunch{kColumns * 0.5f, kBallRadius + 0.05f};
constexpr PhysicsMaterial2D kBallMaterial{0, 1};
constexpr PhysicsMaterial2D kWallMaterial{};
// A guard: a ball that left the field would never be caught.
constexpr int kMaxSteps = 60 * 600;
// Each side runs this often; the fastest run counts, the least disturbed by the machine.
constexpr int kRepeats = 3;

struct Box {
    Vector2 center;
    Vector2 size;
};

// The inner faces bound x 0 to 9 and end at y 18. The side walls reach from y -2 to 20 and overlap
// both the ceiling and the floor, which leaves no gap at the corners. The floor's top is at y -1,
// right under the bottom line.
std::vector<Box> Walls() {
    const float height = kTop + 4;
    return {
        {{-1, kTop * 0.5f}, {2, height}},
        {{kColumns + 1.0f, kTop * 0.5f}, {2, height}},
        {{kColumns * 0.5f, kTop + 1}, {kColumns + 4.0f, 2}},
        {{kColumns * 0.5f, -2}, {kColumns + 4.0f, 2}},
    };
}

// Fills y -1 to 0 across the whole field, between the free rows and the floor.
constexpr Box kBottomLine{{kColumns * 0.5f, -0.5f}, {kColumns, 1}};

// Row by row from the lowest, from (0.5, 6.5) to (8.5, 17.5), 108 blocks in all. Both sides create
// them in this order.
std::vector<Vector2> BlockCenters() {
    std::vector<Vector2> centers;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) centers.push_back({column + 0.5f, kFreeRows + row + 0.5f});
    }
    return centers;
}

// Spread over 15-165 degrees by the golden ratio, so that neighbours in time fly apart.
Vector2 LaunchVelocity(int index) {
    // Index 0 gives 0.618 and about 107.7 degrees, index 1 wraps from 1.236 to 0.236 and gives
    // about 50.4. The result depends on the index alone, so both sides fire the same volley.
    const float share = std::fmod((index + 1) * 0.618034f, 1.0f);
    const float radians = (15 + 150 * share) * Mathf::kDeg2Rad;
    return {kBallSpeed * std::cos(radians), kBallSpeed * std::sin(radians)};
}

// What one run of either side yields. The time covers the stepping loop only, not the building of
// the board.
struct RunResult {
    int steps = 0;
    int caught = 0;
    double wallSeconds = 0;
};

// The game's side: balls pooled under one parent, blocks under a store, a catcher on the line.
class BallCatcher : public Component, public IContactListener2D {
public:
    int caught = 0;
    void OnTriggerEnter2D(Collider2D& other) override {
        const Rigidbody2D* body = other.AttachedRigidbody();
        // A ball on its way up is let through, so only falling balls are taken. PlainCatcher tests
        // the same condition.
        if (!body || body->Velocity().y >= 0) return;
        other.Owner().SetActive(false);
        ++caught;
    }
};

// Fires the pooled balls in list order, one every third frame, and then stays idle.
class Cannon : public Component {
public:
    // Filled by RunThroughLayer before the first frame, since Update takes the list's size as the
    // number of balls to fire.
    std::vector<Rigidbody2D*> balls;
    int fired = 0;
    void Update() override {
        // The counter is read before it is raised, so the very first frame fires. Once the last
        // ball is out the first test ends the method.
        if (fired == static_cast<int>(balls.size()) || _frame++ % kStepsPerBall != 0) return;
        Rigidbody2D& ball = *balls[fired];
        // The ball is placed before it is switched on, the same order as in RunPlainBox2D, so it
        // enters play at the launch point.
        ball.GetTransform().SetPosition(kLaunch);
        ball.Owner().SetActive(true);
        ball.SetVelocity(LaunchVelocity(fired++));
    }

private:
    int _frame = 0;
};

// Gives the object a collider but no rigid body. Walls, blocks and the bottom line are all made
// here; the line is turned into a trigger afterwards.
void AddBox(SceneObject& object, const Box& box) {
    object.GetTransform().SetPosition(box.center);
    object.AddComponent<BoxCollider2D>(box.size).SetMaterial(kWallMaterial);
}

RunResult RunThroughLayer(int ballCount) {
    // Time is static and outlives the engine, so each repeat sets it back to the same start.
    Time::SetFixedFrameTime(Time::kDefaultFixedFrameTime);
    Time::Reset();
    Time::SetTimeScale(1);
    Engine engine;
    PhysicsSystem physics;
    engine.AddSystem(physics);
    for (const Box& wall : Walls()) AddBox(SceneObject::Create("Wall"), wall);
    SceneObject& line = SceneObject::Create("BottomLine");
    AddBox(line, kBottomLine);
    line.GetComponent<BoxCollider2D>()->SetTrigger(true);
    auto& catcher = line.AddComponent<BallCatcher>();
    SceneObject& store = SceneObject::Create("BlockStore");
    for (const Vector2 center : BlockCenters()) AddBox(SceneObject::Create("Block", &store), {center, {1, 1}});
    SceneObject& pool = SceneObject::Create("Balls");
    auto& cannon = SceneObject::Create("Cannon").AddComponent<Cannon>();
    for (int i = 0; i < ballCount; ++i) {
        SceneObject& ball = SceneObject::Create("Ball", &pool);
        // Switched off before its components are added, so the ball stays out of play until the
        // cannon activates it.
        ball.SetActive(false);
        cannon.balls.push_back(&ball.AddComponent<Rigidbody2D>());
        auto& circle = ball.AddComponent<CircleCollider2D>(kBallRadius);
        circle.SetMaterial(kBallMaterial);
        circle.SetLayer(kBallLayer);
        // All layers but the balls' own: balls pass through each other and meet only walls, blocks
        // and the line.
        circle.SetCollidesWith(Collider2D::kAllLayers & ~kBallBit);
    }
    const PhysicsWorld2D& world = engine.ActiveScene().Extension<PhysicsWorld2D>();

    RunResult result;
    const Clock::time_point start = Clock::now();
    // The guard counts physics steps rather than frames, the same unit as in the plain loop.
    while (catcher.caught < ballCount && static_cast<int>(world.StepCount()) < kMaxSteps)
        engine.RunFrame(Time::kDefaultFixedFrameTime);
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.steps = static_cast<int>(world.StepCount());
    result.caught = catcher.caught;
    // The physics system is declared after the engine and so is destroyed first; it is taken off
    // the engine before that.
    engine.RemoveSystem(physics);
    return result;
}

// Plain Box2D: the same bodies and fixtures, fired and caught the same way, nothing else.
class PlainCatcher : public b2ContactListener {
public:
    const b2Fixture* line = nullptr;
    // Box2D locks the world during a step and bodies must not be disabled then, so catches are
    // queued here and handled by the loop in RunPlainBox2D.
    std::vector<b2Body*> caught;
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        b2Fixture* other = a == line ? b : b == line ? a : nullptr;
        if (other && other->GetBody()->GetLinearVelocity().y < 0) caught.push_back(other->GetBody());
    }
};

b2Fixture* AddPlainBox(b2World& world, const Box& box) {
    b2BodyDef body;
    body.position.Set(box.center.x, box.center.y);
    body.fixedRotation = true;
    b2PolygonShape shape;
    // SetAsBox takes half extents, hence the halving. CreateFixture copies the shape, so a local
    // one is enough.
    shape.SetAsBox(box.size.x * 0.5f, box.size.y * 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = kWallMaterial.friction;
    fixture.restitution = kWallMaterial.bounciness;
    fixture.restitutionThreshold = PhysicsWorld2D::kRestitutionThreshold;
    return world.CreateBody(&body)->CreateFixture(&fixture);
}

RunResult RunPlainBox2D(int ballCount) {
    b2World world(b2Vec2(0, 0));
    PhysicsWorld2D::ApplySettings(world);
    PlainCatcher catcher;
    world.SetContactListener(&catcher);
    for (const Box& wall : Walls()) AddPlainBox(world, wall);
    b2Fixture* line = AddPlainBox(world, kBottomLine);
    line->SetSensor(true);
    catcher.line = line;
    for (const Vector2 center : BlockCenters()) AddPlainBox(world, {center, {1, 1}});
    std::vector<b2Body*> balls;
    for (int i = 0; i < ballCount; ++i) {
        b2BodyDef body;
        body.type = b2_dynamicBody;
        body.fixedRotation = true;
        body.enabled = false;
        b2CircleShape shape;
        shape.m_radius = kBallRadius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1;
        fixture.friction = kBallMaterial.friction;
        fixture.restitution = kBallMaterial.bounciness;
        fixture.restitutionThreshold = PhysicsWorld2D::kRestitutionThreshold;
        fixture.filter.categoryBits = kBallBit;
        fixture.filter.maskBits = Collider2D::kAllLayers & ~kBallBit;
        balls.push_back(world.CreateBody(&body));
        balls.back()->CreateFixture(&fixture);
    }

    RunResult result;
    int fired = 0;
    const Clock::time_point start = Clock::now();
    while (result.caught < ballCount && result.steps < kMaxSteps) {
        // Tested before the step is counted, so firing falls on the same steps as the cannon's.
        if (fired < ballCount && result.steps % kStepsPerBall == 0) {
            b2Body& ball = *balls[fired];
            ball.SetTransform(b2Vec2(kLaunch.x, kLaunch.y), 0);
            ball.SetEnabled(true);
            const Vector2 v = LaunchVelocity(fired++);
            ball.SetLinearVelocity(b2Vec2(v.x, v.y));
        }
        world.Step(PhysicsWorld2D::kFixedStep, PhysicsWorld2D::kVelocityIterations,
                   PhysicsWorld2D::kPositionIterations);
        ++result.steps;
        for (b2Body* ball : catcher.caught) {
            // A ball queued twice in one step is already disabled the second time and is counted
            // once.
            if (!ball->IsEnabled()) continue;
            ball->SetEnabled(false);
            ++result.caught;
        }
        catcher.caught.clear();
    }
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

std::vector<BenchFigure> RunShot(const std::string& name, int ballCount) {
    RunResult ours;
    RunResult plain;
    // The two sides take turns within each repeat, so a slow spell of the machine is likely to
    // touch both.
    for (int i = 0; i < kRepeats; ++i) {
        const RunResult a = RunThroughLayer(ballCount);
        const RunResult b = RunPlainBox2D(ballCount);
        // The first run is taken unconditionally, because the initial time of 0 would beat every
        // real one.
        if (i == 0 || a.wallSeconds < ours.wallSeconds) ours = a;
        if (i == 0 || b.wallSeconds < plain.wallSeconds) plain = b;
    }
    const double simulated = ours.steps * static_cast<double>(PhysicsWorld2D::kFixedStep);
    // Cost is compared per step, since the two sides may need different numbers of steps to catch
    // all balls. The lower bound of 1 avoids a division by zero.
    const double ourStep = ours.wallSeconds / std::max(ours.steps, 1);
    const double plainStep = plain.wallSeconds / std::max(plain.steps, 1);
    return {
        {name + ".realtime_factor", simulated / ours.wallSeconds, "x"},
        {name + ".overhead_vs_box2d", ourStep / plainStep, "x"},
        {name + ".box2d_realtime_factor", plain.steps * static_cast<double>(PhysicsWorld2D::kFixedStep) / plain.wallSeconds, "x"},
        {name + ".simulated_seconds", simulated, "s"},
        {name + ".balls_caught", static_cast<double>(ours.caught), "balls"},
        {name + ".box2d_balls_caught", static_cast<double>(plain.caught), "balls"},
    };
}

}  // namespace

std::vector<BenchFigure> Shot100Bench() { return RunShot("shot100", 100); }
std::vector<BenchFigure> Shot1000Bench() { return RunShot("shot1000", 1000); }

}  // namespace Bench
