// Button templates: the helper's forwarding, the press sound, and the zoom sampled frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/AnimationCurve.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "ui/ButtonTemplateElement.h"
#include "ui/ButtonTemplateHelper.h"
#include "ui/PlaySoundButtonTemplate.h"
#include "ui/ScaleAnimButtonTemplate.h"
#include "UiTestWorld.h"

using namespace Platform;
using namespace Packs::Popup::ButtonTemplateHelper;

namespace ButtonTemplateTests {

// Writes each call it gets, with the helper's name.
class RecordingElement : public ButtonTemplateElement {
public:
    // The log is held by reference, so the vector must outlive the element; two elements sharing
    // one vector is what lets a test check the order between them.
    RecordingElement(std::string tag, std::vector<std::string>& log) : _tag(std::move(tag)), _log(log) {}
    void OnPointerDown(ButtonTemplateHelper& h) override { Write("down", h); }
    void OnPointerUp(ButtonTemplateHelper& h) override { Write("up", h); }
    void OnPointerClick(ButtonTemplateHelper& h) override { Write("click", h); }
    void OnViewDisable(ButtonTemplateHelper& h) override { Write("disable", h); }

private:
    // An entry is tag, event and owner name joined by blanks, such as "first down Play".
    void Write(const std::string& what, ButtonTemplateHelper& h) { _log.push_back(_tag + " " + what + " " + h.Owner().Name()); }
    std::string _tag;
    std::vector<std::string>& _log;
};

// Members are destroyed in reverse order, so the log must stay above the two recording elements
// that refer to it, and the capture above the world, so that it still exists while the world is
// torn down.
struct ButtonFixture : ::testing::Test {
    // A button on the canvas with a helper listing the elements.
    ButtonTemplateHelper& MakeButton(const std::string& name, std::vector<ButtonTemplateElement*> elements,
                                     Vector2 position = {0, 0}) {
        SceneObject& object = ui.Panel(name, position, {300, 120});
        object.AddComponent<Button>();
        auto& helper = object.AddComponent<ButtonTemplateHelper>();
        // The list holds raw pointers, null included. Whatever a test passes in must live until
        // the helper's object is gone.
        helper.elements = std::move(elements);
        return helper;
    }

    std::vector<std::string> log;
    RecordingElement first{"first", log};
    RecordingElement second{"second", log};
    PlaySoundButtonTemplate sound;
    ScaleAnimButtonTemplate zoom;
    LogCapture capture;
    UiTests::UiTestWorld ui;  // last: its scene points at the elements above
};

TEST_F(ButtonFixture, EveryEventGoesToEachElementInOrderAndAnEmptyEntryIsLogged) {
    // The null sits between two live elements, so the second one is reached only if the loop
    // carries on past it. Three events with one null each give the three logged errors.
    ButtonTemplateHelper& helper = MakeButton("Play", {&first, nullptr, &second});
    helper.TriggerOnPointDown();
    helper.TriggerOnPointUp();
    helper.TriggerOnPointClick();
    EXPECT_EQ(log, (std::vector<std::string>{"first down Play", "second down Play", "first up Play", "second up Play",
                                             "first click Play", "second click Play"}));
    EXPECT_EQ(capture.Count("Element Null!"), 3u);
    // For pointer events the error carries no object id. The error logged on disabling does carry
    // the helper's id.
    for (const LogLine& line : capture.Lines()) EXPECT_EQ(line.contextId, 0);
}

TEST_F(ButtonFixture, SwitchingTheObjectOffTellsEachElementAndLogsAnEmptyEntryWithTheHelper) {
    ButtonTemplateHelper& helper = MakeButton("Play", {nullptr, &first});
    helper.Owner().SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"first disable Play"}));
    // This has to be an ASSERT: with nothing captured, the back() calls below would read from an
    // empty list.
    ASSERT_EQ(capture.Count("Element Null!"), 1u);
    EXPECT_EQ(capture.Lines().back().level, LogLevel::Error);
    EXPECT_EQ(capture.Lines().back().contextId, helper.InstanceId());
}

TEST_F(ButtonFixture, ARealPressReachesTheElementsAsDownUpAndClick) {
    ButtonTemplateHelper& helper = MakeButton("Play", {&first});
    // The script only queues input for a given frame number; the elements hear of it once Step has
    // run that frame.
    ui.script.Click(ui.NextFrame(), ui.CenterOf(helper.Owner()));
    ui.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first down Play", "first up Play", "first click Play"}));
}

TEST_F(ButtonFixture, EventsAreForwardedEvenWhenTheButtonIsNotInteractable) {
    ButtonTemplateHelper& helper = MakeButton("Play", {&first});
    helper.SetInteractable(false);
    EXPECT_FALSE(helper.Interactable());
    // The helper forwards without asking whether the control is interactable. Elements that care,
    // such as the sound and the zoom, make that check themselves.
    ui.script.PointerDown(ui.NextFrame(), ui.CenterOf(helper.Owner()));
    ui.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first down Play"}));
}

TEST_F(ButtonFixture, InteractableFollowsTheControlAndIsTrueWithoutOne) {
    ButtonTemplateHelper& helper = MakeButton("Play", {});
    EXPECT_NE(helper.Selectable(), nullptr);
    EXPECT_TRUE(helper.Interactable());
    helper.SetInteractable(false);
    EXPECT_FALSE(helper.Selectable()->Interactable());
    helper.SetInteractable(true);
    // The control's own flag is back to true here, so the false below can come only from the
    // group: Interactable reports the combined state, not just the flag.
    helper.Owner().AddComponent<CanvasGroup>().SetInteractable(false);
    EXPECT_FALSE(helper.Interactable());

    SceneObject& bare = ui.Panel("Label", {0, 0}, {100, 100});
    auto& plain = bare.AddComponent<ButtonTemplateHelper>();
    EXPECT_EQ(plain.Selectable(), nullptr);
    // With no control there is nothing to store the flag in, so the call has no effect and the
    // helper goes on answering true.
    plain.SetInteractable(false);
    EXPECT_TRUE(plain.Interactable());
}

// The press sound: which presses raise it.
struct SoundCase {
    // In the row without a control the interactable value is not applied, since the loop sets it
    // only on a Button it adds.
    const char* name;
    bool hasControl;
    bool interactable;
    int expected;
};

TEST_F(ButtonFixture, ThePressSoundPlaysOnTouchDownOfAnInteractableButtonOnly) {
    const SoundCase cases[] = {
        {"interactable", true, true, 1},
        {"not interactable", true, false, 0},
        {"no control", false, true, 1},
    };
    for (const SoundCase& c : cases) {
        int plays = 0;
        // A fresh asset per case keeps the counts apart. The helper points at this local, so its
        // object must be gone before the pass ends.
        PlaySoundButtonTemplate asset;
        asset.playSoundEvent.Bind([&plays] { ++plays; });
        SceneObject& object = ui.Panel(c.name, {0, 0}, {300, 120});
        if (c.hasControl) object.AddComponent<Button>().SetInteractable(c.interactable);
        auto& helper = object.AddComponent<ButtonTemplateHelper>();
        helper.elements = {&asset};
        ui.script.Click(ui.NextFrame(), ui.CenterOf(object));
        ui.Step(2);
        EXPECT_EQ(plays, c.expected) << c.name;
        // Destroying the panel and running a frame clears the spot, so the next case's click, at
        // the same place, cannot land on this panel.
        object.Destroy();
        ui.Step();
    }
}

TEST_F(ButtonFixture, ThePressSoundWaitsForTheDownNotTheRelease) {
    int plays = 0;
    sound.playSoundEvent.Bind([&plays] { ++plays; });
    ButtonTemplateHelper& helper = MakeButton("Play", {&sound});
    const Vector2 at = ui.CenterOf(helper.Owner());
    // Down and up are sent in separate steps so that the count can be read between them; one
    // combined click would not tell which of the two raised the sound.
    ui.script.PointerDown(ui.NextFrame(), at);
    ui.Step();
    EXPECT_EQ(plays, 1);
    ui.script.PointerUp(ui.NextFrame(), at);
    ui.Step();
    EXPECT_EQ(plays, 1);
}

// The zoom, frame by frame: resting scale times the curve at the scaled time that passed.
struct ZoomFixture : ButtonFixture {
    void SetUp() override {
        // The curve dips from 1 to 0.85 at 0.08 s and is back at 1 at 0.2 s. Any value below 1
        // therefore means that a zoom is under way, and 1 means either its start or rest.
        zoom.curve = AnimationCurve::LinearThrough({{0, 1}, {0.08f, 0.85f}, {0.2f, 1}});
        helper = &MakeButton("Play", {&zoom});
    }
    float ScaleX() const { return helper->GetTransform().LocalScale().x; }
    ButtonTemplateHelper* helper = nullptr;
};

TEST_F(ZoomFixture, TheScaleFollowsTheCurveEachFrameAndEndsAtRestInTheFirstFrameAtOrAfterItsEnd) {
    // Unequal axes show that the curve multiplies the whole resting scale: after 4 frames the
    // curve gives 1 - 0.15 * (4/60) / 0.08 = 0.875, so x is 1.75 while z is 0.875.
    helper->GetTransform().SetLocalScale({2, 2, 1});  // changed by other code before the first press
    helper->TriggerOnPointDown();
    const Vector3 rest{2, 2, 1};
    // The press itself applies the first sample; no frame has run yet.
    EXPECT_EQ(helper->GetTransform().LocalScale(), rest * zoom.curve.Evaluate(0));
    EXPECT_TRUE(zoom.CoZoom().IsRunning());
    float t = 0;
    int frames = 0;
    while (t < zoom.curve.Duration()) {
        ui.Step();
        ++frames;
        t += Time::DeltaTime();
        // The summed time may overshoot the end in the last frame, so it is clamped to the
        // duration before the curve is read.
        const float expected = zoom.curve.Evaluate(std::min(t, zoom.curve.Duration()));
        EXPECT_FLOAT_EQ(ScaleX(), 2 * expected) << "frame " << frames;
        EXPECT_FLOAT_EQ(helper->GetTransform().LocalScale().z, expected) << "frame " << frames;
        // The routine must stop in the very frame that reaches the end, not one frame later.
        EXPECT_EQ(zoom.CoZoom().IsRunning(), t < zoom.curve.Duration()) << "frame " << frames;
    }
    EXPECT_EQ(frames, 12);  // 0.2 s at 60 frames a second
    EXPECT_EQ(helper->GetTransform().LocalScale(), rest);
    EXPECT_EQ(zoom.GetDefaultScale(*helper), rest);
}

TEST_F(ZoomFixture, ASecondPressRestartsFromTheStartAndFromTheRestingScale) {
    helper->TriggerOnPointDown();
    // Five frames are 0.083 s, just past the lowest point, where the curve gives about 0.854.
    ui.Step(5);
    const float midway = ScaleX();
    EXPECT_LT(midway, 1);
    helper->TriggerOnPointDown();
    EXPECT_FLOAT_EQ(ScaleX(), 1);  // curve(0) of the resting scale, not of the shrunk one
    ui.Step();
    EXPECT_FLOAT_EQ(ScaleX(), zoom.curve.Evaluate(Time::DeltaTime()));
    ui.Step(20);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(ZoomFixture, TheRestingScaleIsRecordedOnceAndNeverUpdated) {
    helper->TriggerOnPointDown();
    ui.Step(20);
    // The first press recorded a resting scale of 1. The later change to 3 is ignored, and the
    // second press puts the button back to 1 times curve(0).
    helper->GetTransform().SetLocalScale({3, 3, 3});
    helper->TriggerOnPointDown();
    EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(ZoomFixture, AtTimeScaleZeroTheZoomHoldsItsFirstFrameUntilTimeRunsAgain) {
    Time::SetTimeScale(0);
    helper->TriggerOnPointDown();
    // Frames still run, but each adds zero scaled time, so the zoom keeps sampling curve(0) and
    // never reaches its end.
    ui.Step(60);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_TRUE(zoom.CoZoom().IsRunning());
    Time::SetTimeScale(1);
    ui.Step(5);
    // Only the five frames after the restart count; the 60 stopped ones add nothing.
    EXPECT_FLOAT_EQ(ScaleX(), zoom.curve.Evaluate(5 * Time::DeltaTime()));
}

TEST_F(ZoomFixture, ANonInteractableButtonDoesNotZoomButAReleaseStillSnapsItToRest) {
    zoom.resetWhenPointerUp = true;
    helper->TriggerOnPointDown();  // records the resting scale
    ui.Step(20);
    helper->SetInteractable(false);
    // A scale that is neither rest nor a curve value shows whether something wrote to it: the
    // refused press leaves 0.7, the release replaces it with the recorded 1.
    helper->GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
    helper->TriggerOnPointDown();
    EXPECT_FLOAT_EQ(ScaleX(), 0.7f);
    EXPECT_FALSE(zoom.CoZoom().IsRunning());
    helper->TriggerOnPointUp();
    EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(ZoomFixture, WithResetOnReleaseAReleaseStopsTheZoomAtRest) {
    zoom.resetWhenPointerUp = true;
    const Vector2 at = ui.CenterOf(helper->Owner());
    ui.script.PointerDown(ui.NextFrame(), at);
    ui.Step(4);
    EXPECT_LT(ScaleX(), 1);
    ui.script.PointerUp(ui.NextFrame(), at);
    ui.Step();
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_FALSE(zoom.CoZoom().IsRunning());
    // Further frames would reveal a routine that was still writing the scale after the release.
    ui.Step(3);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(ZoomFixture, WithoutResetOnReleaseTheZoomPlaysToItsEnd) {
    const Vector2 at = ui.CenterOf(helper->Owner());
    ui.script.Click(ui.NextFrame(), at);
    ui.Step(4);
    EXPECT_LT(ScaleX(), 1);
    EXPECT_TRUE(zoom.CoZoom().IsRunning());
    // 16 frames in all leave room for the 12 of the zoom plus those the click itself needs.
    ui.Step(12);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_FALSE(zoom.CoZoom().IsRunning());
}

TEST_F(ZoomFixture, APressOnAnotherButtonLetsTheFirstZoomFinish) {
    // Both buttons share one zoom asset, so the running state must be kept per helper. The offset
    // of 400 keeps the two panels, 120 high, apart.
    ButtonTemplateHelper& other = MakeButton("Other", {&zoom}, {0, 400});
    helper->TriggerOnPointDown();
    // This copy is needed because CoZoom gives the latest zoom, and the press on the other button
    // replaces it.
    const RoutineHandle firstZoom = zoom.CoZoom();
    ui.Step(3);
    other.TriggerOnPointDown();
    EXPECT_TRUE(firstZoom.IsRunning());
    EXPECT_FALSE(zoom.CoZoom().Record().lock() == firstZoom.Record().lock());
    ui.Step(2);
    // Three and two frames make five since this button's own press; the second press has not
    // shifted its time.
    EXPECT_FLOAT_EQ(ScaleX(), zoom.curve.Evaluate(5 * Time::DeltaTime()));
    ui.Step(20);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 1);
}

TEST_F(ZoomFixture, AButtonHiddenInMidZoomComesBackAtRest) {
    helper->TriggerOnPointDown();
    ui.Step(4);
    EXPECT_LT(ScaleX(), 1);
    helper->Owner().SetActive(false);
    // Switching off restores the scale at once, with no frame in between. The steps after
    // switching on again show that the old zoom does not resume.
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    helper->Owner().SetActive(true);
    ui.Step(3);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(ZoomFixture, ACurveWithoutKeysLeavesTheButtonAlone) {
    zoom.curve = AnimationCurve();
    helper->TriggerOnPointDown();
    ui.Step(2);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
}

}  // namespace ButtonTemplateTests
