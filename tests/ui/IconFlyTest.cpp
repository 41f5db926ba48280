// Flying icons: burst directions, the two legs, per-burst counters and the caller's camera hand-over.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/device/Screen.h"
#include "platform/widgets/Canvas.h"
#include "support/TestWorld.h"
#include "ui/IconFlyCaller.h"
#include "ui/IconFlyGeneratorHelper.h"
#include "ui/IconFlyView.h"

using namespace Platform;
using namespace Packs::IconFly;

namespace {

// Leg times chosen off the 1/60 s grid, so that each leg ends on an unambiguous frame: the burst
// leg spans 12.6 frames (it ends in frame 13), the flight leg 24.6 frames (it ends 25 frames later).
constexpr float kBurstTime = 0.21f;
constexpr float kFlightTime = 0.41f;
constexpr int kBurstFrames = 13;
// 13 frames of burst and 25 of flight make 38. The flight leg starts its time at zero in frame 13
// instead of inheriting what the burst overshot.
constexpr int kArrivalFrame = kBurstFrames + 25;
constexpr float kRadius = 2;

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The length is taken in three dimensions but only x and y are returned, so the result is a unit
// vector only when both points share a depth. Coinciding points give zero instead of a division by
// zero.
Vector2 Direction(Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    const float length = d.Magnitude();
    return length > 0 ? Vector2{d.x / length, d.y / length} : Vector2{};
}

struct IconFlyFixture : ::testing::Test {
    // The builder runs for each copy made from the prefab, pooled ones included, so the times set
    // here hold for all icons. Linear curves make the distance covered equal to the share of time
    // passed, which the expected positions rely on.
    Prefab iconPrefab{"Icon", [](SceneObject& root) {
                          auto& view = root.AddComponent<IconFlyView>();
                          view.timeMoveRandom = kBurstTime;
                          view.radiusRandom = kRadius;
                          view.timeMoveToTarget = kFlightTime;
                          view.curveMoveRandom = AnimationCurve::Linear(0, 0, 1, 1);
                          view.curveMoveTarget = AnimationCurve::Linear(0, 0, 1, 1);
                      }};
    IconFlyGeneratorInstance holder;
    TestSupport::TestWorld world;  // last: destroyed first, while the holder and prefab still exist
    Camera* camera = nullptr;
    IconFlyGeneratorHelper* generator = nullptr;

    void SetUp() override {
        auto& cameraObject = world.Create("Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        camera->SetAspect(0.5f);  // 5 x 10 world units
        auto* iconTemplate = iconPrefab.Instantiate().GetComponent<IconFlyView>();
        // The template serves as a pattern for the copies and must not show up as a flying icon
        // itself.
        iconTemplate->Inactive();
        auto& generatorObject = world.Create("IconFlyGenerator");
        // The object is off while its fields are filled in, so the enabling code, which publishes
        // the helper in the holder, runs once they are all set.
        generatorObject.SetActive(false);
        generator = &generatorObject.AddComponent<IconFlyGeneratorHelper>();
        generator->targetCamera = camera;
        generator->instanceObject = &holder;
        generator->iconFlyViewTemplate = iconTemplate;
        generatorObject.SetActive(true);
    }

    // Without the include-inactive argument the search skips icons that went back to the pool, so
    // the size of this list is the number still in flight.
    std::vector<IconFlyView*> Flying() const { return generator->Owner().GetComponentsInChildren<IconFlyView>(); }
    static Vector3 At(const IconFlyView* icon) { return icon->GetTransform().Position(); }
    // Viewport (0.5, 0.25) is world (0, -2.5); viewport (0.9, 0.95) is world (2, 4.5).
    static constexpr Vector3 kStartViewport{0.5f, 0.25f, 0};
    // The camera shows 5 x 10 units around (0, 0), so x is (0.9 - 0.5) * 5 = 2 and y is (0.95 -
    // 0.5) * 10 = 4.5.
    static constexpr Vector3 kTargetViewport{0.9f, 0.95f, 0};
    static constexpr Vector3 kStart{0, -2.5f, 0};
    static constexpr Vector3 kTarget{2, 4.5f, 0};
};

TEST(IconFlyGenerator, BurstDirectionsSpreadClockwiseFromUp) {
    // The sine and cosine of 45 degrees. For icon 1 of 8 the angle is 360 / 8 = 45 degrees
    // clockwise from up, which gives (h, h).
    const float h = std::sqrt(0.5f);
    struct Case {
        int n;
        std::vector<Vector2> directions;
    };
    const Case cases[] = {
        {1, {{0, 1}}},
        {2, {{0, 1}, {0, -1}}},
        {4, {{0, 1}, {1, 0}, {0, -1}, {-1, 0}}},
        {8, {{0, 1}, {h, h}, {1, 0}, {h, -h}, {0, -1}, {-h, -h}, {-1, 0}, {-h, h}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        for (int i = 0; i < c.n; ++i) ExpectNear(IconFlyGenerator::BurstDirection(i, c.n), c.directions[i]);
    }
}

TEST_F(IconFlyFixture, TheHelperPublishesItselfWhenEnabledAndStaysPublishedAfter) {
    EXPECT_EQ(holder.Instance(), generator);
    // Switching off does not clear the holder, so a non-null instance does not mean that the
    // generator is active.
    generator->Owner().SetActive(false);
    EXPECT_EQ(holder.Instance(), generator);
}

TEST_F(IconFlyFixture, FourIconsBurstUpRightDownAndLeftWithinTheRadius) {
    generator->iconCountPerCall = 4;
    generator->Generate(kStartViewport, kTargetViewport, nullptr);
    // The pointers are kept for the whole test. That works because icons are switched off and
    // pooled on arrival, and list order matches burst order.
    std::vector<IconFlyView*> icons = Flying();
    ASSERT_EQ(icons.size(), 4u);
    for (IconFlyView* icon : icons) ExpectNear(At(icon).XY(), kStart.XY());  // set at once, before any frame

    // Frame 6 is well inside the burst leg. The distance is random, so just the direction can be
    // compared with an exact value.
    world.Step(6);
    const Vector2 expected[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int i = 0; i < 4; ++i) ExpectNear(Direction(kStart, At(icons[i])), expected[i], 1e-3f);

    // The frame the flight leg begins, its first position is the burst point itself.
    world.Step(kBurstFrames - 6);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The burst distance is drawn between a fifth of the radius and all of it, here 0.4 to 2
        // units; the small margin is for rounding.
        const float r = (At(icons[i]) - kStart).Magnitude();
        EXPECT_GE(r, 0.2f * kRadius - 1e-4f);
        EXPECT_LE(r, kRadius + 1e-4f);
        ExpectNear(Direction(kStart, At(icons[i])), expected[i], 1e-3f);
    }
}

TEST_F(IconFlyFixture, EachLegFollowsItsCurveAndTheLastPositionSetIsShortOfTheEnd) {
    generator->iconCountPerCall = 1;
    generator->Generate(kStartViewport, kTargetViewport, nullptr);
    IconFlyView* icon = Flying().at(0);

    world.Step(kBurstFrames - 1);  // t = 12/60 into the burst leg
    const Vector3 nearBurst = At(icon);
    world.Step();
    const Vector3 burst = At(icon);
    // Straight up from the start; 12 frames covered (12/60) / 0.21 of the way.
    ExpectNear(Direction(kStart, burst), {0, 1}, 1e-4f);
    EXPECT_NEAR((nearBurst - kStart).Magnitude(), (burst - kStart).Magnitude() * (12 / 60.0f) / kBurstTime, 1e-3f);

    world.Step(12);  // t = 12/60 into the flight leg
    ExpectNear(At(icon).XY(), (burst + (kTarget - burst) * ((12 / 60.0f) / kFlightTime)).XY(), 1e-3f);
    world.Step(12);  // t = 24/60: the last frame with t < 0.41
    const Vector3 last = burst + (kTarget - burst) * ((24 / 60.0f) / kFlightTime);
    ExpectNear(At(icon).XY(), last.XY(), 1e-3f);
    EXPECT_TRUE(icon->Owner().ActiveSelf());

    world.Step();  // the flight leg ends without a further move, and the icon goes back to the pool
    EXPECT_FALSE(icon->Owner().ActiveSelf());
    EXPECT_EQ(icon->GetPoolerStatus(), Packs::PoolerPack::ObjPoolerStatus::Inactive);
    ExpectNear(At(icon).XY(), last.XY(), 1e-3f);
}

TEST_F(IconFlyFixture, DoneRunsOnceWhenTheLastIconArrivesAndLogsDone) {
    LogCapture log;
    generator->iconCountPerCall = 5;
    int done = 0;
    size_t stillFlyingAtDone = 0;
    generator->Generate(kStartViewport, kTargetViewport, [&] {
        ++done;
        // Read inside the callback on purpose: it fixes the order in which the last icon first
        // reports and then leaves. The other four are already back in the pool.
        stillFlyingAtDone = Flying().size();
    });
    world.Step(kArrivalFrame - 1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Flying().size(), 5u);
    EXPECT_FALSE(log.Contains("Done!"));

    world.Step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(stillFlyingAtDone, 1u);  // the last icon tells, then goes back to the pool
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(log.Count("Done!"), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Done!"));

    // A second's worth of extra frames would show a callback that ran again.
    world.Step(60);
    EXPECT_EQ(done, 1);
}

TEST_F(IconFlyFixture, TwoBurstsCountSeparatelyAndReuseTheIconsOfEarlierBursts) {
    generator->iconCountPerCall = 3;
    int firstDone = 0;
    int secondDone = 0;
    generator->Generate(kStartViewport, kTargetViewport, [&] { ++firstDone; });
    world.Step(10);
    // Started 10 frames after the first, this burst arrives in frame 48 instead of 38. In between,
    // one counter shared by both bursts would give wrong results.
    generator->Generate(kTargetViewport, kStartViewport, [&] { ++secondDone; });
    EXPECT_EQ(Flying().size(), 6u);

    // 10 + 28 frames reach frame 38: the first burst's three icons are gone and the second's three
    // still fly.
    world.Step(kArrivalFrame - 10);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 0);
    EXPECT_EQ(Flying().size(), 3u);
    world.Step(10);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);

    // All six icons are in the pool now, so this burst takes three of them and the total, inactive
    // ones included, stays at six.
    generator->Generate(kStartViewport, kTargetViewport, nullptr);
    EXPECT_EQ(Flying().size(), 3u);
    EXPECT_EQ(generator->Owner().GetComponentsInChildren<IconFlyView>(true).size(), 6u);  // no new icons
}

TEST_F(IconFlyFixture, WithNoIconsPerCallNothingFliesAndDoneNeverRuns) {
    // Done is raised by an arriving icon, so with none launched nothing raises it. A missing
    // camera is handled differently: there the callback runs at once.
    generator->iconCountPerCall = 0;
    int done = 0;
    generator->Generate(kStartViewport, kTargetViewport, [&] { ++done; });
    world.Step(kArrivalFrame + 10);
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(done, 0);
}

TEST_F(IconFlyFixture, IconsStandStillWhileTheTimeScaleIsZero) {
    generator->iconCountPerCall = 2;
    int done = 0;
    generator->Generate(kStartViewport, kTargetViewport, [&] { ++done; });
    world.Step(5);
    std::vector<IconFlyView*> icons = Flying();
    const Vector3 a = At(icons[0]);
    const Vector3 b = At(icons[1]);
    Time::SetTimeScale(0);
    world.Step(200);
    ExpectNear(At(icons[0]).XY(), a.XY());
    ExpectNear(At(icons[1]).XY(), b.XY());
    EXPECT_EQ(done, 0);
    Time::SetTimeScale(1);
    // 5 frames before the pause and 33 after it make the usual 38; the 200 stopped ones do not
    // count.
    world.Step(kArrivalFrame - 5);
    EXPECT_EQ(done, 1);
}

TEST_F(IconFlyFixture, LegsWithoutDurationStillGiveOneDonePerBurst) {
    // Pooled copies run their prefab's builder, so the zero times need a template of their own.
    Prefab instant{"InstantIcon", [](SceneObject& root) {
                       auto& view = root.AddComponent<IconFlyView>();
                       view.timeMoveRandom = 0;
                       view.timeMoveToTarget = 0;
                   }};
    IconFlyView* instantTemplate = instant.Instantiate().GetComponent<IconFlyView>();
    instantTemplate->Inactive();
    generator->iconFlyViewTemplate = instantTemplate;
    generator->iconCountPerCall = 4;
    int done = 0;
    generator->Generate(kStartViewport, kTargetViewport, [&] { ++done; });
    // No frame has run: each icon arrives while Generate is still launching the burst. The count
    // must therefore cover all four from the beginning, or the first arrival would already look
    // like the last.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(IconFlyFixture, WithoutACameraNothingFliesAndDoneRunsAtOnce) {
    LogCapture log;
    // With screenSpace left alone the generator needs this camera to place the icons. It logs the
    // error and still runs the callback, so whatever waits for it goes on.
    generator->targetCamera = nullptr;
    generator->iconCountPerCall = 3;
    int done = 0;
    generator->Generate(kStartViewport, kTargetViewport, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "IconFlyGenerator has no target camera"));
}

struct IconFlyCallerFixture : IconFlyFixture {
    IconFlyCaller* caller = nullptr;
    Camera* uiCamera = nullptr;
    SceneObject* start = nullptr;
    SceneObject* end = nullptr;
    int done = 0;

    void SetUp() override {
        // The base must run first, since it creates the generator that is configured at the end of
        // this method.
        IconFlyFixture::SetUp();
        // The source lives on a canvas drawn by a camera of its own, elsewhere and at another scale.
        auto& uiCameraObject = world.Create("UiCamera");
        // An offset of 100 and twice the view size mean that world positions of one camera make no
        // sense to the other, so a position passed on without conversion would miss by far.
        uiCameraObject.GetTransform().SetPosition({100, 0, -10});
        uiCamera = &uiCameraObject.AddComponent<Camera>();
        uiCamera->SetOrthographicSize(10);
        uiCamera->SetAspect(0.5f);  // 10 x 20 world units around (100, 0)
        auto& canvasObject = world.Create("Canvas");
        canvasObject.AddComponent<Canvas>().SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        canvasObject.GetComponent<Canvas>()->SetWorldCamera(uiCamera);
        auto& panel = world.Create("Panel", &canvasObject);
        start = &world.Create("RewardIcon", &panel);
        end = &world.Create("DiamondCounter", &canvasObject);
        // The caller sits two levels below the canvas, so finding the camera takes a search up
        // through the parents. Its own targetCamera is left empty for that reason.
        auto& callerObject = world.Create("Caller", &panel);
        caller = &callerObject.AddComponent<IconFlyCaller>();
        caller->iconFlyGeneratorInstance = &holder;
        caller->startTransform = start;
        caller->endTransform = end;
        caller->actionDone.Bind([this] { ++done; });
        generator->iconCountPerCall = 2;
    }
};

TEST_F(IconFlyCallerFixture, PositionsCrossCamerasThroughViewportPoints) {
    // This camera shows 10 x 20 units around (100, 0): -5 / 20 + 0.5 = 0.25 for the start, and 4 /
    // 10 + 0.5 = 0.9 and 9 / 20 + 0.5 = 0.95 for the end.
    start->GetTransform().SetPosition({100, -5, 0});  // viewport (0.5, 0.25) of the UI camera
    end->GetTransform().SetPosition({104, 9, 0});     // viewport (0.9, 0.95)
    caller->ShowEffect();
    EXPECT_EQ(caller->targetCamera.Get(), uiCamera);  // found on the canvas above
    std::vector<IconFlyView*> icons = Flying();
    ASSERT_EQ(icons.size(), 2u);
    ExpectNear(At(icons[0]).XY(), kStart.XY());
    world.Step(kArrivalFrame - 1);
    EXPECT_EQ(done, 0);
    // One frame short of the target along the straight flight leg.
    for (IconFlyView* icon : icons) EXPECT_LT((At(icon) - kTarget).Magnitude(), 0.6f);
    world.Step();
    EXPECT_EQ(done, 1);
}

TEST_F(IconFlyCallerFixture, MissingPiecesRaiseDoneAtOnceAndShowNothing) {
    struct Case {
        const char* missing;
        void (*strip)(IconFlyCallerFixture&);
    };
    const Case cases[] = {
        {"start", [](IconFlyCallerFixture& f) { f.caller->startTransform = nullptr; }},
        {"end", [](IconFlyCallerFixture& f) { f.caller->endTransform = nullptr; }},
        {"holder", [](IconFlyCallerFixture& f) { f.caller->iconFlyGeneratorInstance = nullptr; }},
        {"camera", [](IconFlyCallerFixture& f) {
             // The loop does not put the parent back, so this case has to stay last; a case added
             // after it would find no canvas either.
             f.caller->Owner().SetParent(nullptr);  // no canvas above, so no camera to find
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        caller->startTransform = start;
        caller->endTransform = end;
        caller->iconFlyGeneratorInstance = &holder;
        // Cleared because ShowEffect stores the camera it finds; a leftover one would hide the
        // missing canvas in the camera case.
        caller->targetCamera = nullptr;
        done = 0;
        c.strip(*this);
        caller->ShowEffect();
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(Flying().empty());
    }
}

TEST_F(IconFlyCallerFixture, ACallerGoneBeforeTheIconsArriveIsNotCalled) {
    caller->ShowEffect();
    // The icons belong to the generator and finish their flight without the caller, but their
    // arrival must not reach the destroyed object.
    caller->Owner().Destroy();
    world.Step(kArrivalFrame + 1);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(Flying().empty());
}

}  // namespace

namespace {

// On an overlay canvas the world is screen pixels and there is no camera: both sides place in
// screen pixels through viewport points.
TEST_F(IconFlyFixture, OnAnOverlayCanvasIconsFlyInScreenPixelsWithoutACamera) {
    Platform::Screen::SetSize(540, 960);
    generator->targetCamera = nullptr;
    // This flag makes the missing camera acceptable: world positions are taken as pixels, so (270,
    // 480) on a 540 x 960 screen is viewport (0.5, 0.5).
    generator->screenSpace = true;
    generator->iconCountPerCall = 3;
    auto& canvasObject = world.Create("Canvas");
    canvasObject.AddComponent<Platform::Canvas>();
    auto& from = world.Create("Reward", &canvasObject);
    from.GetTransform().SetPosition({270, 480, 0});
    auto& to = world.Create("Counter", &canvasObject);
    to.GetTransform().SetPosition({500, 930, 0});
    auto& caller = from.AddComponent<Packs::IconFly::IconFlyCaller>();
    caller.iconFlyGeneratorInstance = &holder;
    caller.startTransform = &from;
    caller.endTransform = &to;
    int done = 0;
    caller.actionDone.Bind([&done] { ++done; });
    caller.ShowEffect();
    EXPECT_TRUE(caller.screenSpace);
    std::vector<IconFlyView*> icons = Flying();
    ASSERT_EQ(icons.size(), 3u);
    for (IconFlyView* icon : icons) ExpectNear(At(icon).XY(), Vector2{270, 480});
    EXPECT_EQ(done, 0);
    // 0.82 s is about 49 frames, comfortably past the arrival in frame 38.
    world.StepSeconds(kBurstTime + kFlightTime + 0.2f);
    EXPECT_EQ(done, 1);
    // The two conversions must undo each other: 500 / 540 and 930 / 960 multiplied back by the
    // screen size give the same pixels.
    const Vector2 viewport = Packs::IconFly::IconFlyGenerator::ScreenToViewport({500, 930, 0});
    ExpectNear(Packs::IconFly::IconFlyGenerator::ViewportToScreen(viewport).XY(), Vector2{500, 930});
}

}  // namespace
