// The UiDemo scene end to end with scripted presses: the popup at start, the pause popup over a
// frozen game, popups reached through the shared asset, toasts and the press sound.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/FontLibrary.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Text.h"
#include "scenes/UiDemoScene.h"
#include "scenes/UiStyle.h"
#include "ui/Popup.h"
#include "ui/ToastMessageView.h"
#include "UiTestWorld.h"

using namespace Platform;
using Packs::Popup::Popup;

namespace UiDemoTests {

// Loads the whole demo scene and runs one frame, so each test starts with the level-complete popup
// showing but not yet fully open. Objects are reached by their path below Canvas, and presses go
// through the scripted input.
struct UiDemoFixture : ::testing::Test {
    void SetUp() override {
        ui.world.Engine().RegisterScene("UiDemo", BrickVolley::BuildUiDemo);
        ASSERT_TRUE(ui.world.Engine().LoadSceneNow("UiDemo"));
        ui.Step();
    }
    // The demo's layout measured text: the fonts are closed again, as at the end of a run.
    void TearDown() override { FontLibrary::Shutdown(); }
    SceneObject& Find(const std::string& path) {
        // Walks down one name at a time. For "Settings/Counter" the slash is at 8, so "Settings"
        // is looked up first, then start is 9 and "Counter" is the last name. A name that is not
        // found ends the walk.
        SceneObject* at = ui.world.Scene().FindRoot("Canvas");
        size_t start = 0;
        while (at && start <= path.size()) {
            const size_t slash = path.find('/', start);
            at = at->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        EXPECT_NE(at, nullptr) << path;
        return *at;
    }
    Popup& PopupNamed(const std::string& name) { return *Find("PopupManager/" + name).GetComponent<Popup>(); }
    // A press and release on the object's middle; the frames run until the release is handled.
    void Click(const std::string& path) {
        const auto at = UiTree::ScreenCenter(Find(path));
        ASSERT_TRUE(at.has_value()) << path;
        ui.script.Click(ui.NextFrame(), *at);
        ui.Step(2);
    }
    static float Alpha(Popup& popup) { return popup.GetComponent<CanvasGroup>()->Alpha(); }
    static float PanelScale(Popup& popup) { return popup.Owner().FindChild("Panel")->GetTransform().LocalScale().x; }
    std::vector<std::string> ToastTexts() {
        std::vector<std::string> texts;
        SceneObject& layer = Find("Toasts");
        for (auto* view : layer.GetComponentsInChildren<Packs::ToastView::ToastMessageView>()) {
            // Hidden views stay under the layer for reuse and still hold their old texts, so only
            // active ones count.
            if (view->Owner().ActiveSelf()) texts.push_back(view->textView->Content());
        }
        return texts;
    }
    // Rounds up and adds a spare frame: 0.25 s is 15 frames and gives 16, so an animation of that
    // length is over afterwards.
    static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds * 60)) + 1; }

    // The waits below come from the style, so they follow when its times are changed.
    const BrickVolley::UiStyle& style = BrickVolley::UiStyle::Shipped();
    LogCapture capture;
    UiTests::UiTestWorld ui;
};

TEST_F(UiDemoFixture, TheLevelCompletePopupOpensAtStartOverEverythingElse) {
    Popup& win = PopupNamed("PopupWin");
    EXPECT_TRUE(win.Showing());
    EXPECT_FALSE(PopupNamed("PopupPause").Showing());
    ui.Step(FramesFor(style.popupOpenTime));
    EXPECT_FLOAT_EQ(Alpha(win), 1);
    EXPECT_FLOAT_EQ(PanelScale(win), 1);
    // The backdrop takes the press meant for the panel's buttons under it.
    const auto behind = UiTree::ScreenCenter(Find("Settings/Counter"));
    ASSERT_TRUE(behind.has_value());
    // The hit may be the popup object itself or something beneath it. Both mean that the popup
    // lies over the counter.
    EXPECT_TRUE(EventSystem::Current()->Raycast(*behind)->IsChildOf(win.Owner()) ||
                EventSystem::Current()->Raycast(*behind) == &win.Owner());
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Daily bonus: +20 diamonds"}));
}

TEST_F(UiDemoFixture, ThePausePopupOpensInRealTimeOverTheFrozenGameAndResumeClosesIt) {
    // The level-complete popup takes the presses for everything behind it, so it has to be closed
    // before the top bar can be used.
    Click("PopupManager/PopupWin/Panel/Buttons/Replay");
    ui.Step(FramesFor(style.popupCloseTime));
    ASSERT_FALSE(PopupNamed("PopupWin").Showing());

    Click("TopBar/Pause");
    Popup& pause = PopupNamed("PopupPause");
    EXPECT_EQ(Time::TimeScale(), 0);
    ASSERT_TRUE(pause.Showing());
    // The popup is its parent's last child, which places it over the other popups.
    EXPECT_EQ(pause.Owner().SiblingIndex() + 1, static_cast<int>(pause.Owner().Parent()->ChildCount()));
    const double gameTime = Time::GameTime();
    ui.Step(FramesFor(style.popupOpenTime));
    // Game time has not moved at all while the popup opens fully below, so its animation cannot be
    // running on game time.
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_FLOAT_EQ(Alpha(pause), 1);
    EXPECT_FLOAT_EQ(PanelScale(pause), 1);

    Click("PopupManager/PopupPause/Panel/Buttons/Resume");
    // The time scale is back as soon as the press is handled, while the popup is still closing,
    // and does not wait for the animation.
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(pause.Closing());
    ui.Step(FramesFor(style.popupCloseTime));
    EXPECT_FALSE(pause.Showing());
    EXPECT_FALSE(pause.Closing());
}

TEST_F(UiDemoFixture, LeavingForTheMenuFromThePausePopupRestoresTimeFirst) {
    // The Home button loads a scene called Main, so one must be registered. A single root object
    // is enough for it.
    ui.world.Engine().RegisterScene("Main", [](Scene& scene) { SceneObject::CreateIn(scene, "Menu"); });
    Click("PopupManager/PopupWin/Panel/Buttons/Replay");
    ui.Step(FramesFor(style.popupCloseTime));
    Click("TopBar/Pause");
    ASSERT_EQ(Time::TimeScale(), 0);
    ui.Step(FramesFor(style.popupOpenTime));
    Click("PopupManager/PopupPause/Panel/Buttons/Home");
    // The time scale is global and not part of a scene. Left at 0, it would freeze the scene that
    // was just loaded.
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(ui.world.Scene().Name(), "Main");
}

TEST_F(UiDemoFixture, NextLevelClosesThePopupThenToastsAndShowPopupOpensItAgainThroughTheAsset) {
    Click("PopupManager/PopupWin/Panel/Buttons/Next");
    Popup& win = PopupNamed("PopupWin");
    EXPECT_TRUE(win.Closing());
    // Still just the daily bonus: the toast for the next level comes only after the popup has
    // closed.
    EXPECT_EQ(ToastTexts().size(), 1u);
    ui.Step(FramesFor(style.popupCloseTime));
    EXPECT_FALSE(win.Showing());
    // Only the newest toast is compared, so it does not matter whether the bonus toast is still
    // up.
    EXPECT_EQ(ToastTexts().back(), "Level 13 unlocked");

    Click("Settings/ShowPopup");
    EXPECT_TRUE(win.Showing());
}

TEST_F(UiDemoFixture, EveryTemplatedButtonClicksOnPressAndZooms) {
    Click("PopupManager/PopupWin/Panel/Buttons/Replay");
    ui.Step(FramesFor(style.popupCloseTime));
    int clicks = 0;
    // Subscribed after the Replay press, whose own click is therefore not counted. Other clips are
    // ignored by name.
    const EventToken token = AudioSource::OnPlay().Subscribe([&](const AudioSource&, const AudioClip& clip, float) {
        if (clip.Name() == "Click") ++clicks;
    });
    SceneObject& counter = Find("Settings/Counter");
    const auto at = UiTree::ScreenCenter(counter);
    ASSERT_TRUE(at.has_value());
    ui.script.PointerDown(ui.NextFrame(), *at);
    // The pointer is still held down here, so the click must come from the press and not the
    // release. The button is caught in the middle of its zoom.
    ui.Step(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(counter.GetTransform().LocalScale().x, 1);
    ui.script.PointerUp(ui.NextFrame(), *at);
    // Runs past the curve's last point, where the scale is 1 again. The release has added no
    // second click sound, but it has counted as a press on the button's label.
    ui.Step(FramesFor(style.zoomCurve.back().time));
    EXPECT_FLOAT_EQ(counter.GetTransform().LocalScale().x, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter.FindChild("Label")->GetComponent<Text>()->Content(), "Clicks: 1");
    // The event is static and outlives the test, while the handler refers to the local counter, so
    // it must be removed before returning.
    AudioSource::OnPlay().Unsubscribe(token);
}

}  // namespace UiDemoTests
