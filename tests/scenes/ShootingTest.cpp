// The cannon, the balls, the catcher and the blocks together on real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/BlockNumberHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "scenes/FieldFixture.h"

using Tolvaris::GameComponents::MapGenerator::BlockView;
using Platform::Vector2;

namespace {

// Fires real shots at a board built by a field fixture and reads the result from counters, pools
// and events. The usual order is to place blocks, load the cannon with Setup, call Shoot, then
// step the world until the shot is over. Every test makes its own fixture, so no ball count,
// tripling or cannon position carries over. Waits for a shot have a frame limit, which turns a
// ball that never comes home into a failure instead of a hang.
constexpr int kSquare = 1;
constexpr int kAddBall = 3;

// Zero points straight up and positive angles lean left: Aim(30) is about (-0.5, 0.87), Aim(-45)
// about (0.71, 0.71).
Vector2 Aim(float degreesFromUp) {
    const float a = degreesFromUp * Platform::Mathf::kDeg2Rad;
    return {-std::sin(a), std::cos(a)};
}

TEST(Shooting, EachBallContactCostsOneHealthAndTheBlockLeavesBeforeListenersRun) {
    TestSupport::FieldFixture f;
    f.Place({{4, 5, kSquare, 3}});  // straight above the cannon
    BlockView* block = f.field.mapGenerator->ActiveBlocks().at(0);
    int decreases = 0;
    // A size the one-block board can't have, so the 0 expected later proves both that the listener
    // ran and that the block had already left the list.
    size_t activeAtBreak = 99;
    const auto decreased = f.field.mapGenerator->SubscribeOnBlockDecreaseHealth([&](BlockView&) { ++decreases; });
    const auto exploded = f.field.mapGenerator->SubscribeOnBlockExplode([&](BlockView&) { activeAtBreak = f.field.mapGenerator->ActiveBlocks().size(); });
    // One ball and one contact per shot: health 3 goes 2, 1, 0, and the running total of decreases
    // equals the shot number.
    for (int shot = 1; shot <= 3; ++shot) {
        f.field.canonView->Setup(1);
        f.field.canonView->Shoot({0, 1});
        ASSERT_GE(f.StepUntilShotDone(600), 0) << "shot " << shot;
        EXPECT_EQ(decreases, shot);
    }
    EXPECT_EQ(block->Health(), 0);
    EXPECT_EQ(activeAtBreak, 0u);
    EXPECT_TRUE(f.field.mapGenerator->ActiveBlocks().empty());
    EXPECT_EQ(f.ballCount.Value(), 1);
}

TEST(Shooting, BallsLeaveOnePerIntervalFromTheStartPointAndCountStaysWhole) {
    BrickVolley::FieldLayout layout;
    layout.deltaTimeShootBall = 0.1f;  // six frames
    TestSupport::FieldFixture f(layout);
    f.field.canonView->Setup(5);
    std::vector<float> landings;
    f.field.catcher->onBallCollideBottomAtPosition.Bind([&](Platform::Vector3 p) { landings.push_back(p.x); });
    const Vector2 start = f.field.canonView->ShootPoint();
    f.field.canonView->Shoot(Aim(30));
    EXPECT_TRUE(f.field.canonView->Shooting());
    // The whole load leaves the counter as the shot begins, although only the first of the five
    // balls is out.
    EXPECT_EQ(f.ballCount.Value(), 0);
    std::vector<int> fired;
    std::vector<Vector2> launchPoints;
    // Taken after Shoot, so the ball that left at once is already in the baseline and only the
    // other four are recorded as launches.
    int lastActive = f.ActiveBallCount();
    for (int frame = 1; frame <= 40; ++frame) {
        f.world.Step();
        EXPECT_EQ(f.field.canonView->BallCountRemain(), 5) << "frame " << frame;
        // Balls in flight plus balls already home. A landing moves a ball from one term to the
        // other, so the sum grows only when a new one is launched.
        const int active = f.ActiveBallCount() + f.ballCount.Value();
        if (active > lastActive) fired.push_back(frame);
        lastActive = active;
    }
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18, 24}));  // the first left at once
    EXPECT_FALSE(f.field.canonView->Shooting());
    EXPECT_EQ(start, f.field.canonView->ShootPoint());  // nothing landed yet: the cannon stays
    ASSERT_GE(f.StepUntilShotDone(1200), 0);
    EXPECT_EQ(f.ballCount.Value(), 5);
    // The first ball down moved the cannon there (within its limits); the others did not.
    ASSERT_EQ(landings.size(), 5u);
    const float limit = layout.HalfWidth() - layout.cannonLimitMargin;
    EXPECT_NEAR(f.field.canonView->WorldPosition().x, std::clamp(landings.front(), -limit, limit), 0.05f);
    // Rules out a landing at exactly 0, where a cannon resting at x 0 would meet the check above
    // without having moved.
    EXPECT_NE(landings.front(), 0);
}

TEST(Shooting, RecallInTheMiddleOfAShotBringsEveryBallBack) {
    TestSupport::FieldFixture f;
    f.field.canonView->Setup(10);
    f.field.canonView->Shoot(Aim(-45));
    // Stops while the routine is still firing, so the recall has to gather balls in flight as well
    // as those not yet launched.
    f.world.Step(20);
    EXPECT_TRUE(f.field.canonView->Shooting());
    EXPECT_GT(f.ActiveBallCount(), 0);
    f.field.canonView->RecallBall();
    EXPECT_EQ(f.ballCount.Value(), 10);
    EXPECT_EQ(f.ActiveBallCount(), 0);
    EXPECT_FALSE(f.field.canonView->Shooting());
    f.world.Step(30);
    EXPECT_EQ(f.ballCount.Value(), 10);  // the firing routine is gone
}

TEST(Shooting, TripledShotAndItsReset) {
    Platform::LogCapture capture;
    TestSupport::FieldFixture f;
    f.field.canonView->Setup(7);
    f.field.canonView->TripleBall();
    EXPECT_EQ(f.ballCount.Value(), 21);
    f.field.canonView->Shoot({0, 1});
    f.field.canonView->TripleBall();  // refused while firing
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Warning, "Cannot Triple Ball While Shooting:True; Bouncing:True"));
    f.field.canonView->Shoot({0, 1});
    EXPECT_TRUE(capture.Contains("Cannot Shoot Because Shooting:True; Bouncing:True"));
    ASSERT_GE(f.StepUntilShotDone(2400), 0);
    f.field.canonView->AddBall(2);  // gained during the shot
    EXPECT_EQ(f.ballCount.Value(), 23);
    // Goes back to the 7 from before the tripling, not to 23 - 14 = 9: the two balls gained on the
    // way don't survive the reset. A second call finds nothing to undo.
    f.field.canonView->TryResetTripleBall();
    EXPECT_EQ(f.ballCount.Value(), 7);
    f.field.canonView->TryResetTripleBall();
    EXPECT_EQ(f.ballCount.Value(), 7);
}

TEST(Shooting, AnEatenItemAddsABallAndAMarkerThatTheTurnWaitsFor) {
    TestSupport::FieldFixture f;
    int added = 0;
    // Counts the gained ball here instead of passing it on, so the item's reward is measured apart
    // from the cannon's own count.
    f.blocks->Actions().addBall = [&](int n) { added += n; };
    f.Place({{4, 3, kAddBall, 1}});
    f.field.canonView->Setup(1);
    f.field.canonView->Shoot({0, 1});
    bool sawMarkerWithoutBalls = false;
    for (int frame = 0; frame < 900; ++frame) {
        f.world.Step();
        // Needs at least one frame where no ball is bouncing but the marker still runs; without
        // such a frame, waiting for the balls alone would be enough.
        if (f.field.gainEffects->Effecting() && !f.field.canonView->Bouncing()) sawMarkerWithoutBalls = true;
        if (!f.field.canonView->Bouncing() && !f.field.gainEffects->Effecting() && !f.field.canonView->Shooting()) break;
    }
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(f.field.mapGenerator->ActiveBlocks().empty());
    EXPECT_TRUE(sawMarkerWithoutBalls);
}

TEST(Shooting, SlowAndFlatBallsNeitherSlideNorStall) {
    TestSupport::FieldFixture f;
    f.ballSpeed.SetValue(6);
    f.field.canonView->Setup(1);
    f.field.canonView->Shoot({1, 0});  // flat: the keeper steepens it
    f.world.Step(3);
    ASSERT_EQ(f.ActiveBallCount(), 1);
    // The assertion above guarantees an entry at index 0.
    auto* ball = static_cast<Tolvaris::GameComponents::BallView::BallView*>(
        f.field.canonView->BallPool().GetPooler(f.field.canonView->ballView).ListActive().at(0));
    const Vector2 v = ball->rb->Velocity();
    EXPECT_NEAR(v.Magnitude(), 6, 0.1);
    // The least upward or downward speed the angle allows. At 8 degrees it would be 6 * 0.139,
    // about 0.83; the small margin absorbs float rounding.
    EXPECT_GE(std::fabs(v.y), std::sin(f.layout.minHorizontalAngle * Platform::Mathf::kDeg2Rad) * 6 - 1e-3);
    ASSERT_GE(f.StepUntilShotDone(60 * 60), 0);
}

}  // namespace
