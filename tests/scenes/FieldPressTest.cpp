// A shot is a press and a release on the field of a play scene that is ready to shoot: quick
// clicks on the menu's buttons that open a game, a press held across a scene load, and presses on
// the play scene's buttons released on the field fire nothing; presses on the field still do.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/widgets/UiTree.h"
#include "screens/LevelItemUi.h"
#include "support/GameRun.h"
#include "ui/LazyLoadView.h"

using namespace Tolvaris::GameComponents;
using Platform::Vector2;
using TestSupport::GameRun;

namespace {

constexpr int kSquare = 1;

struct FieldPress : TestSupport::GameRunTest {
    // The menu of a player who has taken the day's bonus.
    GameRun& Menu() {
        GameRun& r = Start("Main");
        r.CloseDailyBonus();
        return r;
    }

    // Whether a shot is under way or asked for in the running play scene.
    static bool Fired(GameRun& r) {
        auto* game = r.Find<GameView::GameView>();
        auto* canon = r.Find<CanonView::CanonView>();
        return (game && game->ShootPending()) || (canon && (canon->Shooting() || canon->Bouncing()));
    }

    // Steps frames, failing at the first one where a shot is under way.
    static void StepWithoutShot(GameRun& r, int frames, const std::string& what) {
        for (int i = 0; i < frames; ++i) {
            r.Step();
            ASSERT_FALSE(Fired(r)) << what << ": a shot at frame " << i;
        }
    }

    // A press and a release that arrive in one frame (a quick click, a touchpad tap).
    static void QuickClick(GameRun& r, Vector2 at) {
        const uint64_t frame = Platform::Time::FrameCount() + 1;
        r.script.PointerDown(frame, at).PointerUp(frame, at);
    }
};

// The menu's level item of a level, while it is made.
Platform::SceneObject* LevelItem(GameRun& r, int level) {
    const auto& shown = r.Find<Packs::LazyLoadView::LazyLoadView>()->ShowingItems();
    const auto it = shown.find(level);
    return it == shown.end() ? nullptr : &it->second->GetSceneObject();
}

TEST_F(FieldPress, AQuickClickOnAMenuButtonOpensTheGameWithoutAShot) {
    struct Case {
        std::string button;  // a path under the canvas, or "level 1" for the list's first tile
        std::string scene;
    };
    for (const Case& c : {Case{"Column/Play", "NormalGamePlay"}, Case{"level 1", "NormalGamePlay"},
                          Case{"Column/Endless", "ClassicGamePlay"}, Case{"Column/Ball100", "Ball100GamePlay"}}) {
        SCOPED_TRACE(c.button);
        GameRun& r = Menu();
        std::optional<Vector2> at;
        if (c.button == "level 1") {
            Platform::SceneObject* item = LevelItem(r, 0);
            ASSERT_NE(item, nullptr);
            at = Platform::UiTree::ScreenCenter(*item);
        } else {
            at = r.ScreenOf(c.button);
        }
        ASSERT_TRUE(at);
        QuickClick(r, *at);
        StepWithoutShot(r, 120, c.button);
        ASSERT_EQ(r.Scene(), c.scene);
        ASSERT_NE(r.Find<CanonView::CanonView>(), nullptr);
        EXPECT_GT(r.Canon().BallCountRemain(), 0);
        if (c.scene == "Ball100GamePlay") {
            EXPECT_EQ(r.Canon().BallCountRemain(), 100) << "the only shot is kept";
        }
    }
}

TEST_F(FieldPress, APressHeldAcrossASceneLoadIsNotAShot) {
    GameRun& r = Menu();
    const Vector2 middle{static_cast<float>(Platform::Screen::Width()) / 2, static_cast<float>(Platform::Screen::Height()) / 2};
    // Pressed on the menu, the play scene loaded under the finger, moved and released on its field.
    const uint64_t frame = Platform::Time::FrameCount() + 1;
    r.script.PointerDown(frame, middle);
    r.Step(2);
    Platform::Scenes::LoadScene("NormalGamePlay");
    StepWithoutShot(r, 10, "loading");
    ASSERT_EQ(r.Scene(), "NormalGamePlay");
    r.script.PointerMove(Platform::Time::FrameCount() + 1, middle + Vector2{40, -60});
    r.script.PointerUp(Platform::Time::FrameCount() + 2, middle + Vector2{40, -60});
    StepWithoutShot(r, 60, "released in the play scene");

    // A press and its release in the frame that loads the scene.
    Platform::Scenes::LoadScene("NormalGamePlay");
    QuickClick(r, middle);
    StepWithoutShot(r, 60, "a tap in the loading frame");
    ASSERT_EQ(r.Scene(), "NormalGamePlay");
}

TEST_F(FieldPress, APressOnAButtonOfThePlaySceneReleasedOnTheFieldIsNotAShot) {
    GameRun& r = Start("NormalGamePlay");
    r.Restart({{0, 6, kSquare, 50}});
    const Vector2 field = r.ScreenOfWorld(r.Canon().ShootPoint() + Vector2{1, 4});
    for (const std::string path : {"PopupManager/PopupInGame/TopBar/Pause", "PopupManager/PopupInGame/BottomBar/Ready/PaidActions/Undo"}) {
        SCOPED_TRACE(path);
        const auto button = r.ScreenOf(path);
        ASSERT_TRUE(button);
        uint64_t release = 0;
        r.script.Drag(Platform::Time::FrameCount() + 1, *button, field, 6, &release);
        StepWithoutShot(r, static_cast<int>(release - Platform::Time::FrameCount()) + 30, path);
        r.script.PointerDown(Platform::Time::FrameCount() + 1, *button).PointerMove(Platform::Time::FrameCount() + 1, field);
        r.script.PointerUp(Platform::Time::FrameCount() + 1, field);
        StepWithoutShot(r, 30, path + " in one frame");
    }

    // While a popup is up, a tap on the field behind it is the popup's.
    r.Click("PopupManager/PopupInGame/TopBar/Pause");
    QuickClick(r, field);
    StepWithoutShot(r, 30, "over the pause popup");
}

TEST_F(FieldPress, PressesOnTheFieldOfAReadySceneStillFire) {
    GameRun& r = Start("NormalGamePlay");
    r.Restart({{0, 6, kSquare, 50}});
    r.Step(5);
    const Vector2 field = r.ScreenOfWorld(r.Canon().ShootPoint() + Vector2{1, 4});
    QuickClick(r, field);
    r.Step(3);
    EXPECT_TRUE(Fired(r)) << "a tap on the field";
    r.StepUntilTurnEnds();

    // A press during the shot is not the next one's, even when released once the game is ready.
    r.Game().TriggerShoot();
    r.Step(3);
    ASSERT_TRUE(Fired(r));
    r.script.PointerDown(Platform::Time::FrameCount() + 1, field);
    r.StepUntilTurnEnds();
    r.script.PointerUp(Platform::Time::FrameCount() + 1, field);
    StepWithoutShot(r, 30, "a press from the last shot");

    uint64_t release = 0;
    r.script.Drag(Platform::Time::FrameCount() + 1, field, field + Vector2{-30, -20}, 4, &release);
    while (Platform::Time::FrameCount() < release + 2) r.Step();
    EXPECT_TRUE(Fired(r)) << "a drag on the field";
}

}  // namespace
