// Contacts: trigger and collision calls on both objects, their data, filters and safety.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Contact2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/PhysicsScene.h"
#include "support/TestWorld.h"

using namespace Platform;
using TestSupport::kBallLayer;
using TestSupport::kBallMaterial;
using TestSupport::kBallRadius;
using TestSupport::PhysicsScene;

namespace {

using Calls = std::vector<std::string>;

// Notes every contact call it receives (also in a journal that may outlive it); an optional
// reaction runs inside the call.
class ContactRecorder : public Component, public IContactListener2D {
public:
    // One entry per call in order of arrival, made of the kind of call and the name of the other
    // object, such as "TriggerEnter:ball".
    Calls calls;
    Calls* journal = nullptr;
    // Plain pointers, valid only as long as the colliders exist, so read them only in tests that
    // destroy nothing.
    std::vector<Collider2D*> triggerOthers;
    std::vector<Collision2D> collisions;
    // Runs after the call has been noted, so a call still counts when the reaction destroys or
    // switches off an object. Left empty, it is skipped.
    std::function<void(Collider2D& other)> onEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        Note("TriggerEnter:" + other.Owner().Name());
        triggerOthers.push_back(&other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit:" + other.Owner().Name()); }
    void OnCollisionEnter2D(const Collision2D& collision) override {
        Note("CollisionEnter:" + collision.collider->Owner().Name());
        collisions.push_back(collision);
        if (onEnter) onEnter(*collision.collider);
    }
    void OnCollisionExit2D(const Collision2D& collision) override {
        Note("CollisionExit:" + collision.collider->Owner().Name());
    }

private:
    void Note(const std::string& call) {
        calls.push_back(call);
        if (journal) journal->push_back(call);
    }
};

// The box gets no Rigidbody2D, which is why contacts with it report a null body.
SceneObject& MakeBox(PhysicsScene& scene, const std::string& name, Vector2 center, Vector2 size, bool trigger = false) {
    SceneObject& box = scene.world.Create(name);
    box.GetTransform().SetPosition(center);
    box.AddComponent<BoxCollider2D>(size).SetTrigger(trigger);
    return box;
}

Rigidbody2D& MakeBall(PhysicsScene& scene, const std::string& name, Vector2 position, Vector2 velocity,
                      bool ballsCollide = false) {
    SceneObject& ball = scene.world.Create(name);
    ball.GetTransform().SetPosition(position);
    auto& body = ball.AddComponent<Rigidbody2D>();
    auto& circle = ball.AddComponent<CircleCollider2D>(kBallRadius);
    circle.SetMaterial(kBallMaterial);
    circle.SetLayer(kBallLayer);
    // Clearing the ball layer's bit lets balls pass through each other. With ballsCollide the
    // collider keeps its default mask.
    if (!ballsCollide) circle.SetCollidesWith(Collider2D::kAllLayers & ~(1u << kBallLayer));
    body.SetVelocity(velocity);
    return body;
}

TEST(Contact2D, ATriggerReportsTheOtherColliderToBothObjects) {
    PhysicsScene scene;
    auto& line = MakeBox(scene, "line", {2, 0}, {1, 4}, true).AddComponent<ContactRecorder>();
    Rigidbody2D& ball = MakeBall(scene, "ball", {0, 0}, {10, 0});
    auto& ballSide = ball.Owner().AddComponent<ContactRecorder>();
    // The line covers x from 1.5 to 2.5. At speed 10 the ball covers about 10 units in these 60
    // steps, so it both enters and leaves.
    scene.world.Step(60);
    EXPECT_EQ(line.calls, (Calls{"TriggerEnter:ball", "TriggerExit:ball"}));
    EXPECT_EQ(ballSide.calls, (Calls{"TriggerEnter:line", "TriggerExit:line"}));
    ASSERT_EQ(line.triggerOthers.size(), 1u);
    EXPECT_EQ(line.triggerOthers[0], ball.Owner().GetComponent<Collider2D>());
    EXPECT_EQ(line.triggerOthers[0]->AttachedRigidbody(), &ball);
    // The line has a collider but no body, so what the ball receives has no attached rigidbody.
    EXPECT_EQ(ballSide.triggerOthers[0]->AttachedRigidbody(), nullptr);
    EXPECT_EQ(ball.Velocity(), Vector2(10, 0)) << "a trigger stops nothing";
}

TEST(Contact2D, ACollisionReportsTheOtherBodyAndTheFirstContactPoint) {
    PhysicsScene scene;
    auto& wall = MakeBox(scene, "wall", {3, 0}, {2, 10}).AddComponent<ContactRecorder>();
    Rigidbody2D& ball = MakeBall(scene, "ball", {0, 0.5f}, {12, 0});
    auto& ballSide = ball.Owner().AddComponent<ContactRecorder>();
    // The wall's face is at x = 2. Thirty steps at speed 12 are enough to reach it and bounce
    // away, so the exit call arrives as well.
    scene.world.Step(30);
    ASSERT_EQ(wall.collisions.size(), 1u);
    ASSERT_EQ(ballSide.collisions.size(), 1u);

    const Collision2D& onWall = wall.collisions[0];
    // Each side gets its own view: rigidbody and collider belong to the other object,
    // otherRigidbody to the receiver.
    EXPECT_EQ(onWall.rigidbody.Get(), &ball);
    EXPECT_EQ(onWall.collider.Get(), ball.Owner().GetComponent<Collider2D>());
    EXPECT_EQ(onWall.otherRigidbody.Get(), nullptr);
    ASSERT_GE(onWall.ContactCount(), 1);
    const ContactPoint2D& point = onWall.GetContact(0);
    EXPECT_NEAR(point.point.x, 2, 0.02) << "on the wall's face";
    EXPECT_NEAR(point.point.y, 0.5f, 0.02);
    EXPECT_NEAR(point.normal.x, 1, 1e-4) << "from the ball toward the wall";
    EXPECT_NEAR(point.normal.y, 0, 1e-4);
    // This is the speed of approach, taken from before the bounce. Afterwards the ball moves the
    // other way.
    EXPECT_NEAR(onWall.relativeVelocity.x, 12, 1e-3);

    const Collision2D& onBall = ballSide.collisions[0];
    EXPECT_EQ(onBall.rigidbody.Get(), nullptr) << "the wall has no rigidbody";
    EXPECT_EQ(onBall.collider->Owner().Name(), "wall");
    EXPECT_EQ(onBall.otherRigidbody.Get(), &ball);
    // The normal points toward the receiver, so the same contact gives +1 to the wall and -1 to
    // the ball.
    EXPECT_NEAR(onBall.GetContact(0).normal.x, -1, 1e-4);
    EXPECT_EQ(wall.calls, (Calls{"CollisionEnter:ball", "CollisionExit:ball"}));
}

TEST(Contact2D, BallsPassThroughEachOtherWhenTheirLayerIsLeftOut) {
    struct Case {
        bool ballsCollide;
        bool bounce;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        PhysicsScene scene;
        Rigidbody2D& left = MakeBall(scene, "left", {0, 0}, {5, 0}, c.ballsCollide);
        Rigidbody2D& right = MakeBall(scene, "right", {2, 0}, {-5, 0}, c.ballsCollide);
        auto& seen = left.Owner().AddComponent<ContactRecorder>();
        // The balls start 2 apart and close in at 10 units a second, so they meet within 0.2
        // seconds, or 12 steps. Thirty steps leave time to see whether they turned back.
        scene.world.Step(30);
        EXPECT_EQ(left.Velocity().x < 0, c.bounce) << c.ballsCollide;
        EXPECT_EQ(right.Velocity().x > 0, c.bounce) << c.ballsCollide;
        EXPECT_EQ(seen.calls.empty(), !c.bounce) << c.ballsCollide;
    }
}

TEST(Contact2D, DestroyingOrSwitchingOffObjectsInsideAContactCallIsSafe) {
    enum class Victim { Other, OtherDeactivated, Self, SelfDeactivated };
    struct Case {
        Victim victim;
        size_t first;   // calls reaching the wall's first listener, the one that acts
        size_t second;  // calls reaching the wall's second listener
        Calls balls;    // calls reaching the balls' listeners
    };
    // The wall's first listener acts before the others are called. A destroyed ball is gone by the
    // second listener's turn, and no exit follows: 5 and 0. A ball switched off is still reported
    // to both, with an enter and an exit for each of five balls: 10 and 10. Once the wall itself
    // is destroyed or switched off, its listeners hear nothing more, so the first stops at 1.
    const Case cases[] = {
        {Victim::Other, 5, 0, {}},
        {Victim::OtherDeactivated, 10, 10, {}},  // each enter, then the exit that switching off ends it with
        {Victim::Self, 1, 0, {}},
        // The first ball still hears its hit, then every ball the end of its contact.
        {Victim::SelfDeactivated, 1, 0,
         {"CollisionEnter:wall", "CollisionExit:wall", "CollisionExit:wall", "CollisionExit:wall",
          "CollisionExit:wall", "CollisionExit:wall"}},
    };
    for (const Case& c : cases) {
        // Declared before the scene because locals are destroyed in reverse order. The lists thus
        // still exist while the scene and its recorders are torn down.
        Calls first, second, balls;  // outlive the destroyed recorders
        PhysicsScene scene;
        SceneObject& wall = MakeBox(scene, "wall", {3, 0}, {2, 10});
        auto& recorder = wall.AddComponent<ContactRecorder>();
        recorder.journal = &first;
        wall.AddComponent<ContactRecorder>().journal = &second;
        recorder.onEnter = [&wall, victim = c.victim](Collider2D& other) {
            if (victim == Victim::Other) other.Owner().Destroy();
            if (victim == Victim::OtherDeactivated) other.Owner().SetActive(false);
            if (victim == Victim::Self) wall.Destroy();
            if (victim == Victim::SelfDeactivated) wall.SetActive(false);
        };
        // Five balls reach the wall in the same step.
        for (int i = 0; i < 5; ++i) {
            // The balls start at y from -2 to 2, one unit apart, with the same x and speed. That
            // makes them hit together, so the reaction to the first contact runs while four more
            // are waiting.
            Rigidbody2D& ball = MakeBall(scene, "ball", {0, -2.0f + i}, {12, 0});
            ball.Owner().AddComponent<ContactRecorder>().journal = &balls;
        }
        scene.world.Step(60);
        const int v = static_cast<int>(c.victim);
        EXPECT_EQ(first.size(), c.first) << v;
        EXPECT_EQ(second.size(), c.second) << v;
        // The whole list is compared, so the order counts too: the one enter must come before the
        // five exits.
        EXPECT_EQ(balls, c.balls) << v;
    }
}

TEST(Contact2D, OnlyEnabledListenersAreCalled) {
    PhysicsScene scene;
    SceneObject& line = MakeBox(scene, "line", {2, 0}, {1, 4}, true);
    auto& off = line.AddComponent<ContactRecorder>();
    auto& on = line.AddComponent<ContactRecorder>();
    // Both recorders sit on the same object and differ only in this switch, so the silence of one
    // cannot come from the contact itself.
    off.SetEnabled(false);
    MakeBall(scene, "ball", {0, 0}, {10, 0});
    scene.world.Step(60);
    EXPECT_TRUE(off.calls.empty());
    EXPECT_EQ(on.calls, (Calls{"TriggerEnter:ball", "TriggerExit:ball"}));
}

TEST(Contact2D, ASwitchedOffColliderStopsNothingAndReportsNothing) {
    PhysicsScene scene;
    SceneObject& wall = MakeBox(scene, "wall", {3, 0}, {2, 10});
    auto& recorder = wall.AddComponent<ContactRecorder>();
    wall.GetComponent<BoxCollider2D>()->SetEnabled(false);
    Rigidbody2D& ball = MakeBall(scene, "ball", {0, 0}, {12, 0});
    scene.world.Step(60);
    // The wall spans x from 2 to 4. A ball that bounced would be on its near side, while one that
    // passes at speed 12 gets to about 12 in 60 steps.
    EXPECT_GT(ball.Position().x, 6);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(wall.GetComponent<BoxCollider2D>()->IsSimulated());
}

}  // namespace
