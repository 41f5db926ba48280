// The shared ball speed during and after a shot: steps, the cap, long frames, the reset.
#include <gtest/gtest.h>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "shooting/BallMoveSpeedController.h"
#include "support/TestWorld.h"

using Tolvaris::GameComponents::BallMoveSpeedController::BallMoveSpeedController;

namespace {

// A cannon reduced to the two states the speed follows.
class FakeCanon : public Tolvaris::GameComponents::CanonView::ICanonView {
public:
    void Setup(int) override {}
    void Shoot(Platform::Vector2) override {}
    Platform::Vector2 WorldPosition() const override { return {}; }
    void SetWorldPosition(Platform::Vector2) override {}
    Platform::Vector2 ShootPoint() const override { return {}; }
    bool Shooting() const override { return shooting; }
    bool Bouncing() const override { return bouncing; }
    void UpdateCanonPosition(float) override {}
    int BallCountRemain() const override { return 0; }

    bool shooting = false;
    bool bouncing = false;
};

// The tests count shot time in whole frames of this length, so an interval of ten frames can be
// checked one frame before it ends and again on the frame that completes it.
constexpr float kFrame = Platform::Time::kDefaultFixedFrameTime;

struct SpeedFixture : ::testing::Test {
    SpeedFixture() {
        storage.fileName = "speed.json";
        speed.SetName("ballSpeed");
        speed.sourceData.objTarget = &storage;
        // Lies outside the range 10 to 13 set below, so a speed of 10 in a test must have been
        // written by the controller and cannot be the stored default.
        speed.defaultValue = 99;
        object = &world.Create("speed");
        // Inactive before the component goes on, so the controller is first enabled with its
        // canon, speed and limits in place. A test can still change those fields before it
        // activates the object.
        object->SetActive(false);
        controller = &object->AddComponent<BallMoveSpeedController>();
        controller->canonView = &canon;
        controller->moveSpeed = &speed;
        controller->minSpeed = 10;
        controller->maxSpeed = 13;
        controller->increaseStep = 1.5f;
        // Just under ten frames, so that summed frame times cannot fall short of it.
        controller->timeToIncrease = 10 * kFrame - 1e-5f;
        controller->onTriggerIncrease.Bind([this] { ++banners; });
    }

    void Enable() {
        object->SetActive(true);
        // The canon is still idle in this frame, so it adds no shot time and the frame counts in
        // the tests start from zero.
        world.Step();
    }

    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataFloatObject speed;
    FakeCanon canon;
    Platform::SceneObject* object = nullptr;
    BallMoveSpeedController* controller = nullptr;
    int banners = 0;
};

TEST_F(SpeedFixture, EnablingSetsTheMinimum) {
    object->SetActive(true);
    // Read before any frame has run: activation itself must write the minimum, without waiting for
    // an update.
    EXPECT_FLOAT_EQ(speed.Value(), 10);
    world.Step(30);
    EXPECT_FLOAT_EQ(speed.Value(), 10);
    EXPECT_EQ(banners, 0);
}

TEST_F(SpeedFixture, ShotTimeRaisesTheSpeedStepByStepUpToTheCapAndKeepsAnnouncing) {
    Enable();
    Platform::LogCapture log;
    canon.shooting = true;
    // Every 10 frames of shot time one step; 10 + 1.5 + 1.5 = 13 is the cap, the third stays there.
    const std::pair<int, float> steps[] = {{9, 10}, {1, 11.5f}, {10, 13}, {10, 13}, {10, 13}};
    int expectedBanners = 0;
    for (const auto& [frames, expected] : steps) {
        world.Step(frames);
        // The first entry stops one frame short of the interval and is the one without a step. The
        // entries that stay at 13 still raise the count, because the trigger fires for each full
        // interval even when the cap leaves the speed unchanged.
        if (expected != 10) ++expectedBanners;
        EXPECT_FLOAT_EQ(speed.Value(), expected);
        EXPECT_EQ(banners, expectedBanners);
    }
    EXPECT_EQ(log.Count("MoveSpeed=11.5"), 1u);
    EXPECT_EQ(log.Count("MoveSpeed=13"), 3u);
}

TEST_F(SpeedFixture, BouncingBallsCountAsAShotAndItsEndDropsToTheMinimum) {
    Enable();
    canon.bouncing = true;
    // Steps fall at frames 10 and 20, taking 10 to 11.5 and then 13. About five frames of time are
    // left on the clock, so the zero checked below shows that the reset clears the clock as well
    // as the speed.
    world.Step(25);
    EXPECT_FLOAT_EQ(speed.Value(), 13);
    Platform::LogCapture log;
    canon.bouncing = false;
    world.Step();
    EXPECT_FLOAT_EQ(speed.Value(), 10);
    EXPECT_FLOAT_EQ(controller->TimeWaitToIncrease(), 0);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "MoveSpeed=10"));
    world.Step(5);
    EXPECT_EQ(log.Count("MoveSpeed=10"), 1u);  // once at the minimum, nothing more is reset
}

TEST_F(SpeedFixture, EveryShotStartsItsOwnClockEvenAfterAShortShot) {
    Enable();
    canon.shooting = true;
    world.Step(6);
    canon.shooting = false;
    // The controller can notice the end of a shot only in a frame that runs while both flags are
    // false. Without this step the two shots would look like one.
    world.Step();
    EXPECT_FLOAT_EQ(controller->TimeWaitToIncrease(), 0);
    canon.shooting = true;
    // Had the 6 frames of the first shot been kept, the fourth frame here would already complete
    // an interval.
    world.Step(9);
    EXPECT_FLOAT_EQ(speed.Value(), 10);
    EXPECT_EQ(banners, 0);
    world.Step(1);
    EXPECT_FLOAT_EQ(speed.Value(), 11.5f);
}

TEST_F(SpeedFixture, ALongFrameGivesOneIncreaseAndKeepsTheRemainder) {
    controller->timeToIncrease = 0.4f * kFrame;
    // The three steps reach 11.5, 13 and 14.5, so the fixture's cap of 13 would hide the last one.
    controller->maxSpeed = 100;
    Enable();
    canon.shooting = true;
    // Each frame brings 2.5 intervals of shot time but only one increase; the rest piles up.
    const float gathered[] = {0.6f, 1.2f, 1.8f};
    for (int frame = 0; frame < 3; ++frame) {
        world.Step();
        EXPECT_FLOAT_EQ(speed.Value(), 10 + 1.5f * (frame + 1));
        // One frame adds 1 and an increase takes off 0.4, which leaves 0.6 more after each frame.
        EXPECT_NEAR(controller->TimeWaitToIncrease(), gathered[frame] * kFrame, 1e-6) << frame;
    }
    EXPECT_EQ(banners, 3);
}

TEST_F(SpeedFixture, PausedGameTimeGathersNothing) {
    Enable();
    canon.shooting = true;
    world.Step(5);
    // The canon keeps shooting during the pause, so the clock is neither advanced nor reset, and
    // the five frames gathered before it complete the interval with the five after it.
    Platform::Time::SetTimeScale(0);
    world.Step(100);
    EXPECT_FLOAT_EQ(speed.Value(), 10);
    EXPECT_NEAR(controller->TimeWaitToIncrease(), 5 * kFrame, 1e-6);
    Platform::Time::SetTimeScale(1);
    world.Step(5);
    EXPECT_FLOAT_EQ(speed.Value(), 11.5f);
}

}  // namespace
