// The menu's level list as the player sees it drawn (every cell inside the window shows its own
// level in its own place after any wheel turn, drag or fling, however far it moves in one frame),
// and the big PLAY LEVEL button, which offers the next level to play after a win.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "progression/MapResultSavedObject.h"
#include "screens/EndGamePopups.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiTree.h"
#include "screens/LevelItemUi.h"
#include "screens/LevelsManager.h"
#include "support/GameRun.h"
#include "ui/LazyLoadView.h"

using Platform::SceneObject;
using Platform::ScreenRect;
using TestSupport::GameRun;

namespace {

struct LevelList : TestSupport::GameRunTest {
    GameRun& Start() {
        LevelsManager::RearmAutoPlay();
        GameRun& r = GameRunTest::Start("Main");
        r.CloseDailyBonus();
        return r;
    }
    SceneObject& Window() { return *run->FindPath("Column/LevelList"); }
    SceneObject& Content() { return *run->FindPath("Column/LevelList/Content"); }
    Platform::ScrollRect& Scroll() { return *Window().GetComponent<Platform::ScrollRect>(); }
    ScreenRect Drawn(const SceneObject& object) {
        const auto node = Platform::UiTree::Locate(object);
        return node ? node->screen : ScreenRect{};
    }
    // Screen pixels from the content's drawn top-left corner to the cell of a level.
    ScreenRect Cell(int level) {
        const ScreenRect content = Drawn(Content());
        const auto* grid = Window().GetComponent<Packs::LazyLoadView::LazyLoadView>()->ListViewConfig();
        const Platform::Vector2 at = grid->GetAnchoredPosition(level);
        const float scale = content.width / Content().GetComponent<Platform::RectTransform>()->Size().x;
        const Platform::Vector2 size = run->screens.Menu().Layout().itemSize;
        return {content.x + at.x * scale, content.y - at.y * scale, size.x * scale, size.y * scale};
    }
    // The same top-left corner (the items' pivot), so a pressed item popping in size still counts.
    static bool Near(const ScreenRect& a, const ScreenRect& b) {
        return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f && a.width > b.width / 2 && a.height > b.height / 2;
    }
    static std::string Number(const LevelItemUi& item) {
        for (Platform::Text* text : item.Owner().GetComponentsInChildren<Platform::Text>(false)) {
            if (!text->Content().empty()) return text->Content();
        }
        return {};
    }
    // Every level whose cell lies inside the window, even by a sliver, is drawn in that cell with
    // its number, and no drawn item stands anywhere but in its own level's cell.
    void ExpectEveryVisibleCellFilled(const std::string& when) {
        const ScreenRect window = Drawn(Window());
        std::vector<LevelItemUi*> drawn;
        for (size_t i = 0; i < Content().ChildCount(); ++i) {
            SceneObject& child = Content().Child(i);
            auto* item = child.GetComponent<LevelItemUi>();
            if (item && !child.IsDestroyed() && child.ActiveSelf()) drawn.push_back(item);
        }
        for (LevelItemUi* item : drawn) {
            EXPECT_TRUE(Near(Drawn(item->Owner()), Cell(item->CurrentLevelIndex())))
                << when << ": level " << item->CurrentLevelIndex() + 1 << " is drawn away from its cell";
        }
        const int total = run->assets.Maps().MapCount();
        int inside = 0;
        for (int level = 0; level < total; ++level) {
            const ScreenRect cell = Cell(level);
            const ScreenRect seen = cell.Intersect(window);
            if (seen.width < 1 || seen.height < 1) continue;
            ++inside;
            int found = 0;
            for (LevelItemUi* item : drawn) {
                if (item->CurrentLevelIndex() != level || !Near(Drawn(item->Owner()), cell)) continue;
                ++found;
                EXPECT_EQ(Number(*item), std::to_string(level + 1)) << when;
            }
            EXPECT_EQ(found, 1) << when << ": the cell of level " << level + 1 << " is not drawn once";
        }
        EXPECT_GT(inside, 15) << when;
    }
    // The wheel turned by notches in one frame (positive: towards the end of the list).
    void Wheel(float notches) {
        run->script.PointerMove(Platform::Time::FrameCount() + 1, Centre());
        run->script.Wheel(Platform::Time::FrameCount() + 1, {0, -notches});
        run->Step();
    }
    float Offset() { return Content().GetComponent<Platform::RectTransform>()->AnchoredPosition().y; }
    Platform::Vector2 Centre() { return *Platform::UiTree::ScreenCenter(Window()); }
};

TEST_F(LevelList, EveryVisibleCellIsFilledAtAnyWheelSpeed) {
    Start();
    ExpectEveryVisibleCellFilled("opened");
    // A few notches, twenty at once (a spun wheel), and the whole list at once, both ways.
    for (const float notches : {3.0f, 20.0f, 57.0f, 1000.0f, -7.0f, -20.0f, -1000.0f, 400.0f, -33.0f}) {
        for (int turn = 0; turn < 4; ++turn) {
            Wheel(notches);
            ExpectEveryVisibleCellFilled(std::to_string(notches) + " notches, turn " + std::to_string(turn));
        }
    }
    Wheel(-1000);
    EXPECT_EQ(Offset(), 0) << "back at the top";
    Wheel(1000);
    EXPECT_GT(Offset(), 6000) << "at the bottom";
}

TEST_F(LevelList, EveryVisibleCellIsFilledAfterAJumpOfTheWholeList) {
    Start();
    for (const float to : {0.0f, 1.0f, 0.5f, 0.03f, 0.97f, 0.0f}) {
        Scroll().SetVerticalNormalizedPosition(to);
        run->Step();
        ExpectEveryVisibleCellFilled("jumped to " + std::to_string(to));
    }
}

TEST_F(LevelList, EveryVisibleCellIsFilledDuringDragsAndFlings) {
    Start();
    const Platform::Vector2 centre = Centre();
    const float unitsPerPixel = Content().GetComponent<Platform::RectTransform>()->Size().x / Drawn(Content()).width;
    // A slow drag up, then flicks: the finger's whole way in two frames or in one, both ways.
    const struct {
        float dy;
        int steps;
    } drags[] = {{-200, 20}, {-300, 2}, {-350, 1}, {300, 1}};
    for (const auto& drag : drags) {
        const std::string name = "drag of " + std::to_string(drag.dy) + " px in " + std::to_string(drag.steps) + " frames";
        uint64_t released = 0;
        run->script.Drag(Platform::Time::FrameCount() + 1, centre, centre + Platform::Vector2{0, drag.dy}, drag.steps, &released);
        const float before = Offset();
        float atRelease = before;
        while (Platform::Time::FrameCount() < released + 90) {
            run->Step();
            if (Platform::Time::FrameCount() + 1 == released) atRelease = Offset();
            ExpectEveryVisibleCellFilled(name + ", frame " + std::to_string(Platform::Time::FrameCount()));
        }
        // The list follows the finger from where it went down, and a flick glides on after it.
        EXPECT_NEAR(atRelease - before, -drag.dy * unitsPerPixel, 1) << name;
        if (drag.steps <= 2) {
            EXPECT_GT(std::fabs(Offset() - before), std::fabs(atRelease - before) + 100) << name;
        }
    }
}

// Results for the levels up to upTo.
void PassLevels(GameRun& r, int upTo) {
    for (int i = 0; i <= upTo; ++i)
        r.assets.Game().levelResults->SaveResult(Tolvaris::GameComponents::MapResultSavedObject::LevelResult(1 + i % 3, 100, i));
}

std::string PlayCaption(GameRun& r) {
    SceneObject* play = r.FindPath("Column/Play");
    return play ? play->GetComponentInChildren<Platform::Text>()->Content() : std::string();
}

// Whether some text of the scene reads exactly so (the play scene's title).
bool Shows(GameRun& r, const std::string& wanted) {
    for (Platform::Text* text : r.engine->FindAllActive<Platform::Text>()) {
        if (text->Content() == wanted) return true;
    }
    return false;
}

// Wins the level on screen with one shot at a single weak block, up to the win popup.
void WinWithOneShot(GameRun& r) {
    const int level = r.assets.Game().levelIndex->Value();
    r.Restart({{4, 0, 1, 1}}, level);
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    ASSERT_TRUE(r.Showing<Tolvaris::GameComponents::Popups::PopupWin::PopupWin>());
}

// The big button, clicked: the play scene of the level it names.
void ExpectPlayStarts(GameRun& r, int level) {
    ASSERT_EQ(PlayCaption(r), "PLAY LEVEL " + std::to_string(level + 1));
    r.Click("Column/Play");
    r.Step(2);
    ASSERT_EQ(r.Scene(), "NormalGamePlay");
    EXPECT_EQ(r.assets.Game().levelIndex->Value(), level);
    EXPECT_TRUE(Shows(r, "LEVEL " + std::to_string(level + 1)));
}

// Won, then back to the menu through the win popup: the button offers the level after the won one,
// also at the next start; a second win moves it on again.
TEST_F(LevelList, PlayLevelOffersTheLevelAfterTheOneJustWon) {
    {
        GameRun& setup = Start();
        PassLevels(setup, 10);
        setup.assets.Game().levelIndex->SetValue(11);
    }
    GameRun& r = Start();
    ASSERT_NO_FATAL_FAILURE(ExpectPlayStarts(r, 11));
    ASSERT_NO_FATAL_FAILURE(WinWithOneShot(r));
    r.Click("PopupManager/PopupWin/Panel/Buttons/Menu");
    r.Step(3);
    ASSERT_EQ(r.Scene(), "Main");
    EXPECT_EQ(PlayCaption(r), "PLAY LEVEL 13");
    // The list opens at the same level, marked as the next one.
    auto* item = dynamic_cast<LevelItemUi*>(
        Window().GetComponent<Packs::LazyLoadView::LazyLoadView>()->ShowingItems().at(12));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->currentGroup->ActiveSelf());

    GameRun& again = Start();  // the game closed on the menu and started again
    ASSERT_NO_FATAL_FAILURE(ExpectPlayStarts(again, 12));
    ASSERT_NO_FATAL_FAILURE(WinWithOneShot(again));
    again.Click("PopupManager/PopupWin/Panel/Buttons/Menu");
    again.Step(3);
    ASSERT_NO_FATAL_FAILURE(ExpectPlayStarts(again, 13));
}

// A passed level played again and left in the middle: the button takes the player back into it;
// won, it offers the next level of the list again.
TEST_F(LevelList, PlayLevelResumesALevelLeftRunningAndOtherwiseOffersTheNextLevel) {
    {
        GameRun& setup = Start();
        PassLevels(setup, 5);
    }
    GameRun& r = Start();
    EXPECT_EQ(PlayCaption(r), "PLAY LEVEL 7");
    Scroll().SetVerticalNormalizedPosition(1);
    r.Step(2);
    auto* item = dynamic_cast<LevelItemUi*>(Window().GetComponent<Packs::LazyLoadView::LazyLoadView>()->ShowingItems().at(2));
    ASSERT_NE(item, nullptr);
    r.ClickAt(item->Owner());
    ASSERT_EQ(r.Scene(), "NormalGamePlay");
    r.Game().SetUiCastAnglePercent(0.4f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    ASSERT_EQ(r.assets.Game().savedGameStage->Value()->levelIndex, 2);
    r.screens.SceneLoader().LoadMenuScene();
    r.Step(3);
    ASSERT_NO_FATAL_FAILURE(ExpectPlayStarts(r, 2));
    EXPECT_GT(r.assets.Game().score->Value(), 0) << "the game left running, resumed";
    ASSERT_NO_FATAL_FAILURE(WinWithOneShot(r));
    r.Click("PopupManager/PopupWin/Panel/Buttons/Menu");
    r.Step(3);
    ASSERT_NO_FATAL_FAILURE(ExpectPlayStarts(r, 6));
}

}  // namespace
