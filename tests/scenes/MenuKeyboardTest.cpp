// The menu by keyboard alone: Enter plays the level to play, the arrows move by row and column
// over the levels that can be played (the list scrolling along), Tab and Shift+Tab go through the
// groups of buttons, the questions that end or destroy something default to their safe answer,
// and the help's arrows are dimmed and inert at the ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiTree.h"
#include "progression/MapResultSavedObject.h"
#include "screens/LevelItemUi.h"
#include "screens/LevelsManager.h"
#include "screens/MenuPopups.h"
#include "platform/widgets/Graphic.h"
#include "support/GameRun.h"
#include "ui/KeyboardFocus.h"

using namespace Tolvaris::GameComponents;
using Platform::Key;
using TestSupport::GameRun;

namespace {

// Drives the menu through scripted input: each key helper queues its keys for the frame after the
// current one, then runs twenty frames, so that a check made after it sees the outcome. The
// helpers take the run as an argument because Menu starts the game twice and the tests use the
// second run.
struct MenuKeyboard : TestSupport::GameRunTest {
    // The menu of a player who has passed the levels before next and was to play next.
    GameRun& Menu(int next = 0) {
        {
            // The first start serves to save the progress that the second one opens with. Menu(3)
            // saves results for levels 0, 1 and 2 and makes 3 the level to play; Menu(0) saves
            // none. The block keeps setup from being used after the second Start.
            GameRun& setup = Start();
            for (int i = 0; i < next; ++i) setup.assets.Game().levelResults->SaveResult(MapResultSavedObject::LevelResult(2, 100, i));
            setup.assets.Game().levelIndex->SetValue(next);
        }
        LevelsManager::RearmAutoPlay();
        GameRun& r = Start();
        r.CloseDailyBonus();
        return r;
    }
    // The parameter says Platform::Key because plain Key names this method inside the struct;
    // Key::Enter and the like still find the enum, as lookup before :: passes over functions.
    static void Key(GameRun& r, Platform::Key key) {
        r.script.Press(Platform::Time::FrameCount() + 1, key);
        r.Step(20);
    }
    static void ShiftTab(GameRun& r) {
        // Shift goes down ahead of Tab in the same frame and comes up two frames later, so it is
        // held when Tab arrives: from frame 100, both go down in 101 and Shift is let go in 103.
        const uint64_t frame = Platform::Time::FrameCount() + 1;
        r.script.KeyChange(frame, Key::Shift, true).Press(frame, Key::Tab).KeyChange(frame + 2, Key::Shift, false);
        r.Step(20);
    }
    static Packs::Popup::KeyboardFocus& Focus(GameRun& r) { return *r.Find<Packs::Popup::KeyboardFocus>(); }
    static Platform::Button* ButtonAt(GameRun& r, const std::string& path) {
        Platform::SceneObject* object = r.FindPath(path);
        return object ? object->GetComponent<Platform::Button>() : nullptr;
    }
    static int Columns(GameRun& r) { return r.screens.Menu().LevelGrid().columnCount; }
};

// Whether the whole of a level's cell lies inside the level list's window, where the grid puts it.
bool ShowsInTheList(GameRun& r, int level) {
    const auto& grid = r.screens.Menu().LevelGrid();
    const Platform::Rect content = r.FindPath("Column/LevelList/Content")->GetComponent<Platform::RectTransform>()->CanvasRect();
    const Platform::Rect window = r.FindPath("Column/LevelList")->GetComponent<Platform::RectTransform>()->CanvasRect();
    // Canvas y grows upwards, and a cell's anchored y is measured from the content's top edge,
    // negative below it. With content from -1000 to 1000, a cell at -300 that is 200 high spans
    // 700 down to 500, which a window from 0 to 800 shows whole.
    const float top = content.y + content.height + grid.GetAnchoredPosition(level).y;
    const float bottom = top - r.screens.Menu().Layout().itemSize.y;
    return bottom >= window.y - 0.5f && top <= window.y + window.height + 0.5f;
}

TEST_F(MenuKeyboard, EnterWithNothingFocusedPlaysTheLevelToPlay) {
    GameRun& r = Menu(3);
    ASSERT_EQ(Focus(r).Focused(), nullptr);
    Key(r, Key::Enter);
    EXPECT_EQ(r.Scene(), "NormalGamePlay");
    EXPECT_EQ(r.assets.Game().levelIndex->Value(), 3);
    r.Step(30);
    EXPECT_FALSE(r.Canon().Shooting() || r.Canon().Bouncing()) << "the Enter that started the level fired";
}

TEST_F(MenuKeyboard, ArrowsMoveByRowAndColumnOverThePlayableLevelsAndTheListFollows) {
    // Large enough for the twelve rows up: with 7 columns the walk goes from 120 to 36, and it
    // stays at or above level 0 for up to ten columns.
    const int next = 120;
    GameRun& r = Menu(next);
    const int columns = Columns(r);
    // With a single column, Down from 119 would land on 120, which can be played. With two or more
    // it would land on 121 or beyond, which is locked, so the focus has to leave the grid for
    // PLAY.
    ASSERT_GT(columns, 1);
    auto& focus = Focus(r);
    Platform::Button* play = ButtonAt(r, "Column/Play");
    Key(r, Key::Tab);
    EXPECT_EQ(focus.Focused(), play) << "the focus starts on PLAY";
    ShiftTab(r);
    ASSERT_EQ(focus.FocusedCell(), next) << "the grid is entered at the level to play";

    Key(r, Key::Right);
    EXPECT_EQ(focus.FocusedCell(), next) << "the locked level beyond is skipped, and a row's end is the grid's";
    Key(r, Key::Left);
    EXPECT_EQ(focus.FocusedCell(), next - 1);
    Key(r, Key::Down);
    EXPECT_EQ(focus.Focused(), play) << "under the last row that can be played: PLAY";
    EXPECT_EQ(focus.FocusedCell(), -1);

    // Coming back lands on the level to play again, not on 119, the cell the focus left from.
    ShiftTab(r);
    ASSERT_EQ(focus.FocusedCell(), next);
    for (int row = 1; row <= 12; ++row) {
        Key(r, Key::Up);
        ASSERT_EQ(focus.FocusedCell(), next - row * columns);
        Platform::Button* shown = focus.Focused();
        ASSERT_NE(shown, nullptr) << "row " << row << ": the focused level is made";
        EXPECT_EQ(shown->Owner().GetComponent<LevelItemUi>()->CurrentLevelIndex(), next - row * columns);
        EXPECT_TRUE(ShowsInTheList(r, next - row * columns)) << "row " << row << ": the list scrolls to the focus";
        EXPECT_NE(shown->Owner().FindChild("FocusRing"), nullptr) << "row " << row;
    }
    const int high = focus.FocusedCell();
    Key(r, Key::Right);
    EXPECT_EQ(focus.FocusedCell(), high + 1);
    Key(r, Key::Down);
    EXPECT_EQ(focus.FocusedCell(), high + 1 + columns);
    EXPECT_TRUE(ShowsInTheList(r, high + 1 + columns));

    // The cells the keys reach are the levels that can be played.
    for (Platform::Button* button : focus.Reachable()) {
        if (const auto* item = button->Owner().GetComponent<LevelItemUi>()) {
            EXPECT_LE(item->CurrentLevelIndex(), next);
        }
    }
    // Enter prefers the focused level to the level to play: with 7 columns the focus went from 36
    // right to 37 and down to 44, so 44 starts and not 120.
    Key(r, Key::Enter);
    EXPECT_EQ(r.Scene(), "NormalGamePlay");
    EXPECT_EQ(r.assets.Game().levelIndex->Value(), high + 1 + columns);
}

TEST_F(MenuKeyboard, TabAndShiftTabGoThroughTheGroupsOfButtons) {
    GameRun& r = Menu(30);
    auto& focus = Focus(r);
    Key(r, Key::Tab);
    Platform::Button* play = ButtonAt(r, "Column/Play");
    ASSERT_EQ(focus.Focused(), play);
    std::vector<Platform::Button*> forward;
    int cells = 0;
    // Twenty Tabs are a limit, so that a round that never comes back to PLAY ends and fails the
    // check after the loop. The stops are kept in order, without PLAY itself.
    for (int i = 0; i < 20; ++i) {
        Key(r, Key::Tab);
        if (focus.FocusedCell() >= 0) ++cells;
        if (focus.Focused() == play) break;
        forward.push_back(focus.Focused());
    }
    ASSERT_EQ(focus.Focused(), play) << "Tab comes round";
    EXPECT_EQ(cells, 1) << "the level grid is one stop";
    EXPECT_LT(forward.size(), 10u) << "a row of buttons is one stop";
    std::set<std::string> names;
    for (Platform::Button* button : forward) names.insert(button->Owner().Name());
    EXPECT_TRUE(names.count("Endless") && names.count("Ball100") && names.count("Settings") && names.count("Missions"));
    EXPECT_FALSE(names.count("Help")) << "Help shares the bottom row's stop with Settings";
    EXPECT_FALSE(names.count("Shop")) << "the shop shares its row's stop with the missions";

    // From PLAY the stops come in reverse: had Tab given A, B, C, Shift+Tab gives C, B, A, and one
    // more closes the round at PLAY.
    for (auto b = forward.rbegin(); b != forward.rend(); ++b) {
        ShiftTab(r);
        EXPECT_EQ(focus.Focused(), *b) << "Shift+Tab goes back";
    }
    ShiftTab(r);
    EXPECT_EQ(focus.Focused(), play);

    // Inside a row the arrows move.
    Key(r, Key::Down);
    ASSERT_NE(focus.Focused(), nullptr);
    const std::string below = focus.Focused()->Owner().Name();
    Key(r, Key::Right);
    ASSERT_NE(focus.Focused(), nullptr);
    EXPECT_NE(focus.Focused()->Owner().Name(), below) << "along the bottom row";
}

TEST_F(MenuKeyboard, QuestionsThatEndOrDestroySomethingDefaultToTheSafeAnswer) {
    struct Case {
        std::string question;
        std::string safe;
    };
    // Each question gets a fresh menu with levels 0 to 4 passed and is asked twice: first to see
    // where Tab puts the focus, with Escape closing it, then to see what Enter does while nothing
    // is focused.
    for (const Case& c : {Case{"PopupQuitGame", "Stay"}, Case{"PopupResetProgress", "Keep"}}) {
        SCOPED_TRACE(c.question);
        GameRun& r = Menu(5);
        auto ask = [&r, &c] {
            if (c.question == "PopupQuitGame") {
                Key(r, Key::Escape);
                return;
            }
            r.Click("Column/ButtonRow/SettingsSlot/Settings");
            r.Step(20);
            r.Click("PopupManager/PopupSetting/Panel/Content/Reset");
            r.Step(20);
        };
        ask();
        // Looked up once it has been asked and kept for the second asking, so the closed popup's
        // object has to stay alive and be the one shown again.
        auto* popup = r.FindPath("PopupManager/" + c.question)->GetComponent<Packs::Popup::Popup>();
        ASSERT_TRUE(popup->Showing());
        Key(r, Key::Tab);
        ASSERT_NE(Focus(r).Focused(), nullptr);
        EXPECT_EQ(Focus(r).Focused()->Owner().Name(), c.safe) << "the focus starts on the safe answer";
        Key(r, Key::Escape);
        ASSERT_FALSE(popup->Showing());
        ask();
        ASSERT_TRUE(popup->Showing());
        Key(r, Key::Enter);  // nothing focused
        r.Step(20);
        EXPECT_FALSE(popup->Showing());
        EXPECT_FALSE(Platform::Application::IsQuitRequested());
        // Five passed levels, 0 to 4, leave 4 as the highest index; a reset would have lost it.
        EXPECT_EQ(r.assets.Game().levelResults->BiggestLevelIndexPassed(), 4) << "the progress is kept";
        EXPECT_EQ(r.Scene(), "Main");
    }
}

TEST_F(MenuKeyboard, TheHelpArrowsAreDimmedAndInertAtTheEnds) {
    GameRun& r = Menu();
    r.Click("Column/ButtonRow/HelpSlot/Help");
    r.Step(20);
    auto* help = r.Find<Popups::PopupHelps::PopupHelp>();
    ASSERT_TRUE(help->Showing());
    help->currPage = 1;
    help->ShowCurrPage();
    const std::string arrows = "PopupManager/PopupHelp/Panel/Content/";
    // The drawn alpha is the node's alpha times the graphic's own colour alpha, so 0.4 and 1 give
    // 0.4. An icon that is missing or not located gives -1, below any real alpha.
    const auto drawnAlpha = [&r](const std::string& path) {
        Platform::SceneObject* object = r.FindPath(path);
        const auto node = object ? Platform::UiTree::Locate(*object) : std::nullopt;
        const auto* graphic = object ? object->GetComponent<Platform::Graphic>() : nullptr;
        return node && graphic ? node->alpha * graphic->GetColor().a : -1.0f;
    };
    EXPECT_FALSE(help->btnBackPage->IsInteractable());
    EXPECT_LT(drawnAlpha(arrows + "Back/Icon"), 0.5f) << "the icon dims with its button";
    // Dimming applied twice would fall under this bound: a factor below 0.5 squared is below 0.25,
    // as 0.4 gives 0.16. The -1 of a missing icon fails here too.
    EXPECT_GT(drawnAlpha(arrows + "Back/Icon"), 0.3f) << "once, still seen";
    EXPECT_FLOAT_EQ(drawnAlpha(arrows + "Next/Icon"), 1);
    r.Click(arrows + "Back");
    EXPECT_EQ(help->currPage, 1);
    const auto reachable = Focus(r).Reachable();
    EXPECT_EQ(std::find(reachable.begin(), reachable.end(), help->btnBackPage.Get()), reachable.end()) << "no key reaches it";
    // One click fewer than MAX_PAGE, since the count starts on page 1 and has to end exactly on
    // the last page.
    for (int page = 1; page < Popups::PopupHelps::PopupHelp::MAX_PAGE; ++page) r.Click(arrows + "Next");
    EXPECT_EQ(help->currPage, Popups::PopupHelps::PopupHelp::MAX_PAGE);
    EXPECT_FALSE(help->btnNextPage->IsInteractable());
    EXPECT_TRUE(help->btnBackPage->IsInteractable());
    EXPECT_LT(drawnAlpha(arrows + "Next/Icon"), 0.5f);
}

}  // namespace
