// The mode records: the shipped ones describe the three modes, and a bad record is refused with what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "scenes/GameAssets.h"
#include "scenes/GameModes.h"
#include "scenes/HeadlessGame.h"
#include "support/GameRun.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Tolvaris::GameComponents::MapGenerator::GameMode;
using Record = GameModes::Record;
using TestSupport::GameRun;

namespace {

// Looks each shipped record up by its mode and by its name, then compares it with a row of the
// table below. Changing a shipped value in modes.json means changing its row here too.
TEST(GameModes, TheShippedRecordsDescribeEachModeAndLeadToRealAssets) {
    GameAssets assets(GameAssets::DefaultFolder());
    // The streamed front() runs only when the check fails, so it is not called on an empty error
    // list.
    EXPECT_TRUE(assets.Errors().empty()) << assets.Errors().front();
    const GameModes& modes = assets.Modes();
    ASSERT_EQ(modes.All().size(), 3u);
    // What the test pins for one mode. An empty startBalls stands for a count taken from the level
    // table, and saved tells whether the record names a save slot.
    struct Expected {
        GameMode mode;
        const char* name;
        const char* scene;
        int revives;
        std::optional<int> startBalls;
        bool saved;
        Record::ScoreView scoreView;
    };
    const Expected expected[] = {
        {GameMode::Normal, "normal", "NormalGamePlay", 1, std::nullopt, true, Record::ScoreView::StarBar},
        {GameMode::Classic, "classic", "ClassicGamePlay", 1, 15, true, Record::ScoreView::ScoreAndBest},
        {GameMode::Ball100, "ball100", "Ball100GamePlay", 0, 100, false, Record::ScoreView::StarBar},
    };
    for (const Expected& e : expected) {
        const Record* r = modes.Find(e.mode);
        ASSERT_NE(r, nullptr) << e.name;
        // Compares pointers, not contents: both lookups must lead to the same record.
        EXPECT_EQ(r, modes.FindByName(e.name));
        EXPECT_EQ(r->scene, e.scene);
        EXPECT_EQ(r->revives, e.revives) << e.name;
        EXPECT_EQ(r->startBalls, e.startBalls) << e.name;
        EXPECT_EQ(!r->saveSlot.empty(), e.saved) << e.name;
        EXPECT_EQ(r->scoreView, e.scoreView) << e.name;
        EXPECT_NE(assets.WinChecker(r->winChecker), nullptr) << e.name;
        EXPECT_NE(assets.LooseChecker(r->looseChecker), nullptr) << e.name;
    }
    // The start balls follow the records: the level table, or the mode's count.
    const auto& balls = assets.StartBalls();
    // Level index 0 reads the first entry of the table. The two modes below have a fixed count, so
    // index 7 changes nothing there and they give 15 and 100.
    EXPECT_EQ(balls.GetStartBallCount(GameMode::Normal, 0), balls.ballCountByLevel.at(0));
    EXPECT_EQ(balls.GetStartBallCount(GameMode::Classic, 7), 15);
    EXPECT_EQ(balls.GetStartBallCount(GameMode::Ball100, 7), 100);
    EXPECT_EQ(balls.GetStartBallCount(static_cast<GameMode>(9), 0), std::nullopt) << "a mode without a record has no rule";
    EXPECT_EQ(modes.Names(), "normal|classic|ball100");
}

// A good normal record with one field replaced by the JSON text value, or removed when it is "null".
std::string NormalWith(const std::string& key, const std::string& value) {
    // A complete record that loads as it stands, so a refusal in a test comes from the one field
    // it changed. Values are parsed as JSON, so a text needs its own quotes: "\"Sky\"" gives the
    // text Sky, while "1" gives a number.
    nlohmann::json record = nlohmann::json::parse(R"({"mode": 0, "name": "normal", "scene": "NormalGamePlay",
        "titleKey": "mode.normal.title", "menuButton": "", "levelTitleKey": "", "winTitleKey": "win.title", "winNextKey": "win.next",
        "afterWin": "NextLevel", "winChecker": "NormalGameWinChecker", "looseChecker": "NormalGameLooseChecker",
        "board": "LevelMaps", "saveSlot": "", "levelIndexValue": "", "revives": 1, "startBalls": "byLevel",
        "scoreView": "StarBar", "bestScoreValue": "", "dealsBoards": false, "offersPaidActions": true,
        "offersAddBalls": true, "recordsLevelResults": true,
        "loseTitleKey": "gameOver.title", "loseMessageKey": "gameOver.message", "hintKey": "play.hint",
        "startMission": "enter_the_state"})");
    // The word null is taken as the order to remove the key, so this helper cannot produce a field
    // that holds a JSON null.
    if (value == "null") record.erase(key);
    else record[key] = nlohmann::json::parse(value);
    return record.dump();
}

// Writes the given list as a modes file, expects loading to refuse it and returns the message. The
// file must be called modes.json because the expected messages begin with that name.
std::string Problem(const std::string& modes) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "modes.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on the disk
    // before Load reads it.
    std::ofstream(file) << R"({"modes": )" << modes << "}";
    std::string error;
    EXPECT_FALSE(GameModes::Load(file, error).has_value()) << modes;
    return error;
}

// Covers numbers out of range, unknown words, empty texts, wrong types, missing fields and
// repeated modes. The messages are compared whole, so rewording one in the loader or adding a
// choice to its list breaks the matching line here.
TEST(GameModes, ABadRecordIsRefusedWithWhatIsWrong) {
    EXPECT_EQ(Problem("[" + NormalWith("revives", "-1") + "]"),
              "modes.json: modes[0].revives is -1, not a whole number from 0 to 100");
    EXPECT_EQ(Problem("[" + NormalWith("startBalls", "0") + "]"),
              "modes.json: modes[0].startBalls is 0, not \"byLevel\" or a count from 1 to 1000");
    EXPECT_EQ(Problem("[" + NormalWith("afterWin", "\"Again\"") + "]"),
              "modes.json: modes[0].afterWin is \"Again\", not NextLevel or PlayAgain");
    EXPECT_EQ(Problem("[" + NormalWith("board", "\"Sky\"") + "]"),
              "modes.json: modes[0].board is \"Sky\", not LevelMaps or Ball100Maps or EndlessRows");
    EXPECT_EQ(Problem("[" + NormalWith("titleKey", "\"\"") + "]"), "modes.json: modes[0].titleKey is not a text or is empty");
    EXPECT_EQ(Problem("[" + NormalWith("scene", "null") + "]"), "modes.json: modes[0].scene is missing");
    EXPECT_EQ(Problem("[" + NormalWith("dealsBoards", "1") + "]"), "modes.json: modes[0].dealsBoards is not true or false");
    EXPECT_EQ(Problem("[" + NormalWith("hintKey", "null") + "]"), "modes.json: modes[0].hintKey is missing");
    // The second record gets another name, so the mode number 0 is what it shares with the first.
    // The message counts from zero and blames the later record, modes[1].
    EXPECT_EQ(Problem("[" + NormalWith("revives", "1") + ", " + NormalWith("name", "\"other\"") + "]"),
              "modes.json: modes[1] has the mode 0 of an earlier record");
    // An empty list is refused with the same message as a missing one.
    EXPECT_EQ(Problem("[]"), "modes.json: modes is missing or not a list of records");
    EXPECT_EQ(Problem("[5]"), "modes.json: modes[0] is not an object");
}

// The game's assets copied, with one more mode record and nothing else: a short endless game of
// 30 balls on the levels' maps, with its own scene and a button on the menu.
struct FourthMode : TestSupport::GameRunTest {
    // Prepares the changed assets before a test loads them. The edit goes to the copy in the
    // temporary folder, so the shipped modes.json stays as it is for the other tests.
    void SetUp() override {
        GameRunTest::SetUp();
        std::filesystem::copy(GameAssets::DefaultFolder(), assets.Path(), std::filesystem::copy_options::recursive);
        const auto file = assets.Path() / "config" / "modes.json";
        // The reading stream is also a temporary and is closed before the same file is opened for
        // writing below.
        nlohmann::json modes = nlohmann::json::parse(std::ifstream(file));
        // Starts from the normal record with 30 balls. The update then replaces the listed keys
        // and keeps the rest, such as the LevelMaps board and the normal win and lose checkers.
        nlohmann::json rush = nlohmann::json::parse(NormalWith("startBalls", "30"));
        // The mode number must be new, since a repeated one is refused. The title key is borrowed
        // from the classic mode, so no new text is needed.
        rush.update({{"mode", 3}, {"name", "rush"}, {"scene", "RushGamePlay"}, {"menuButton", "Rush"},
                     {"titleKey", "mode.classic.title"}, {"saveSlot", ""}, {"revives", 0}, {"recordsLevelResults", false}});
        modes["modes"].push_back(rush);
        std::ofstream(file) << modes.dump(2);
    }
    TestSupport::TempFolder assets;
};

// Plays the added mode without a window. The scene name, the ball count and the board all come
// from the record, with no code written for mode 3.
TEST_F(FourthMode, IsPlayedFromItsRecordAlone) {
    GameAssets game(assets.Path());
    ASSERT_TRUE(game.Errors().empty()) << game.Errors().front();
    ASSERT_EQ(game.Modes().All().size(), 4u);
    // The record holds a plain count, so level index 5 does not matter and the answer is 30.
    EXPECT_EQ(game.StartBalls().GetStartBallCount(static_cast<GameMode>(3), 5), 30);

    HeadlessGame::Options options;
    options.mode = static_cast<GameMode>(3);
    options.dataFolder = data.Path();
    HeadlessGame play(game, options);
    std::string error;
    ASSERT_TRUE(play.Start(error)) << error;
    EXPECT_EQ(play.Engine().ActiveScene().Name(), "RushGamePlay");
    EXPECT_EQ(play.Balls(), 30);
    const int64_t health = play.RemainingHealth();
    // Shoots up to three turns with 0.3, 0.5 and 0.7, and stops early if the game is won or lost.
    for (int turn = 0; turn < 3 && play.Outcome() == GameOutcome::Running; ++turn) play.PlayTurn(0.3f + 0.2f * turn);
    EXPECT_GT(play.Turns(), 0);
    EXPECT_LT(play.RemainingHealth(), health) << "its shots broke blocks";
}

// Checks the menu with the same record: its button is found under the name in menuButton, placed
// after the shipped ones, and opens the record's scene.
TEST_F(FourthMode, HasItsButtonOnTheMenuBesideTheOthers) {
    // Made by hand so that the run uses the changed assets folder.
    run = std::make_unique<GameRun>(data.Path(), assets.Path());
    run->Open();
    run->CloseDailyBonus();
    // Three buttons share the row now, in the records' order.
    std::vector<float> xs;
    for (const char* name : {"Endless", "Ball100", "Rush"}) {
        const std::optional<Platform::Vector2> at = run->ScreenOf(std::string("Column/") + name);
        ASSERT_TRUE(at) << name;
        xs.push_back(at->x);
    }
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);
    // Half of 540 is 270, and one pixel is allowed for rounding.
    EXPECT_NEAR(xs[1], 270, 1) << "the middle one stands in the middle of the 540 wide window";
    run->Click("Column/Rush");
    EXPECT_EQ(run->Scene(), "RushGamePlay");
    EXPECT_EQ(run->Canon().BallCountRemain(), 30);
}

// The counterpart of the refusals: the same base record with a count of 7 instead of "byLevel"
// must load, and its words must arrive as the matching enum values.
TEST(GameModes, AGoodRecordReadsWhole) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "modes.json";
    std::ofstream(file) << R"({"modes": [)" << NormalWith("startBalls", "7") << "]}";
    std::string error;
    const std::optional<GameModes> modes = GameModes::Load(file, error);
    ASSERT_TRUE(modes) << error;
    // The reference points into modes, which has to outlive it.
    const Record& r = modes->All().at(0);
    EXPECT_EQ(r.startBalls, 7);
    EXPECT_EQ(r.afterWin, Record::AfterWin::NextLevel);
    EXPECT_EQ(r.board, Record::Board::LevelMaps);
    EXPECT_TRUE(r.recordsLevelResults);
    EXPECT_EQ(r.startMission, "enter_the_state");
}

}  // namespace
