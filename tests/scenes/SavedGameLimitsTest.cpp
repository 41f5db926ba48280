// A saved running game whose values are outside the game's limits (a damaged or edited file) is
// set aside at once when its level opens: the level starts from its map, the rest of the progress
// stays, and no value reaches the cannon or the board (5,000,000 balls once hung every start).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>

#include "data/AbstractDataStorage.h"
#include "platform/core/Log.h"
#include "play/GameStageData.h"
#include "progression/MapResultSavedObject.h"
#include "support/GameRun.h"

using Tolvaris::GameComponents::GameStageDataObject::GameStageData;
using Tolvaris::GameComponents::MapResultSavedObject::LevelResult;
using Tolvaris::GameComponents::MapStore::BlockData;

namespace {

// Plays a saved game through two runs: one writes values to the data file, the next opens a scene
// on that file and is checked for what it kept, replaced and logged. The fixture builds a sound
// stage and saves it, and the tests spoil copies of it or push it to the limit. Log lines are
// captured around the second start, since the refusal is reported while the scene opens. Level
// indexes count from 0, while the messages count levels from 1.
constexpr int kLevel = 1;           // level 2: level 1 is passed
constexpr int kStartBalls = 3;      // start_balls.json's for level 2
constexpr int kDiamonds = 77;

// The error line that starts with text, or nothing.
std::optional<std::string> ErrorStartingWith(const Platform::LogCapture& capture, const std::string& text) {
    // Lines below Error level are passed over even when the text fits, and the first match wins.
    // Only the start is compared, so the caller can check the variable rest itself.
    for (const Platform::LogLine& line : capture.Lines())
        if (line.level == Platform::LogLevel::Error && line.text.starts_with(text)) return line.text;
    return std::nullopt;
}

// Both ends are allowed: with a count of 10, the values 0 and 10 pass while -1 and 11 do not.
bool Within(int value, int count) { return value >= 0 && value <= count; }

struct SavedGameLimits : TestSupport::GameRunTest {
    // The running game of level 2 the file holds when nothing in it is hostile.
    GameStageData Sound() {
        GameStageData stage;
        stage.levelIndex = kLevel;
        TestSupport::GameRun& setup = NewRun();
        auto map = setup.assets.Maps().MapAt(kLevel).TakeMap();
        // Two blocks let a case spoil either the first or the second; at() throws if the map has
        // fewer.
        stage.mapData = {map->blockData.at(0), map->blockData.at(1)};
        // These 7 balls and the score of 10 below differ from the level's own 3 balls and score of
        // 0, so a resumed game can be told from a fresh one.
        stage.ballCountRemain = 7;
        stage.bottomSpace = 6;
        stage.score = 10;
        stage.maxScore = 100;
        return stage;
    }

    // Writes the stage, a passed level 1 and the diamonds into the data file, as an earlier run would.
    void SaveToDisk(const GameStageData& stage) {
        TestSupport::GameRun& before = NewRun();
        // Ends this run as a killed process would, so the next run meets what the explicit
        // SaveData below wrote.
        before.quits = false;
        // The stage is copied into the saved object, so the caller's stage stays its own.
        before.assets.Game().savedGameStage->SetValue(std::make_shared<GameStageData>(stage));
        before.assets.Game().levelResults->SaveResult(LevelResult(3, 500, 0));
        before.SavedInt("CurrentLevelIndex")->SetValue(kLevel);
        before.SavedInt("Diamonds")->SetValue(kDiamonds);
        auto* storage = before.assets.Registry().Find<Packs::DataManager::AbstractDataStorage>("MainStorage");
        storage->SaveData(true);
        // A failed write would leave the next run reading something other than this stage.
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void.
        ASSERT_TRUE(storage->SaveProblem().empty()) << storage->SaveProblem();
    }
};

TEST_F(SavedGameLimits, AHostileSavedGameIsSetAsideAndTheLevelStartsOverWithTheProgressKept) {
    struct Case {
        const char* name;
        std::function<void(GameStageData&)> spoil;
        std::string why;  // what the message says is wrong
    };
    // Each case spoils one thing, and its text is a piece of the message, not the whole: parts
    // that depend on the map, such as a block's position, are left out. The 5000 stacked blocks
    // stay below the limit of 20000, so the duplicate cell is what gets reported.
    const Case cases[] = {
        {"five million balls", [](GameStageData& s) { s.ballCountRemain = 5'000'000; }, "the ball count 5000000 is outside 1..10000"},
        {"int max balls", [](GameStageData& s) { s.ballCountRemain = INT_MAX; }, "the ball count 2147483647 is outside 1..10000"},
        {"no balls", [](GameStageData& s) { s.ballCountRemain = 0; }, "the ball count 0 is outside 1..10000"},
        {"negative balls", [](GameStageData& s) { s.ballCountRemain = INT_MIN; }, "the ball count -2147483648 is outside"},
        {"column past the field", [](GameStageData& s) { s.mapData[1].positionX = 9; }, "a block's column 9 is outside 0..8"},
        {"column left of it", [](GameStageData& s) { s.mapData[0].positionX = -1; }, "a block's column -1 is outside 0..8"},
        {"row below", [](GameStageData& s) { s.mapData[0].positionY = -3; }, "a block's row -3 is outside 0..1000000"},
        {"row far above", [](GameStageData& s) { s.mapData[1].positionY = INT_MAX; }, "a block's row 2147483647 is outside"},
        {"negative health", [](GameStageData& s) { s.mapData[0].health = -5; }, "health of the block at column"},
        {"huge health", [](GameStageData& s) { s.mapData[1].health = INT_MAX; }, "2147483647 is outside 0..2000000"},
        {"unknown kind", [](GameStageData& s) { s.mapData[0].type = 999; }, "is of kind 999, which the game does not have"},
        {"stacked blocks", [](GameStageData& s) { s.mapData.assign(5000, s.mapData[0]); }, "two blocks stand at column"},
        {"too many blocks",
         [](GameStageData& s) {
             // Copied before clear(), which destroys the block it is taken from.
             const BlockData kind = s.mapData[0];
             s.mapData.clear();
             // Gives every block its own cell inside the field, so only the count is wrong: i = 9
             // lands at column 0, row 1, and the last, i = 20000, at column 2, row 2222.
             for (int i = 0; i < 20'001; ++i) s.mapData.push_back({i % 9, i / 9, kind.type, 1});
         },
         "it holds 20001 blocks, more than 20000"},
        {"negative score", [](GameStageData& s) { s.score = -1; }, "the score -1 is outside"},
        {"negative full-bar score", [](GameStageData& s) { s.maxScore = INT_MIN; }, "the full-bar score -2147483648"},
        {"free rows far below", [](GameStageData& s) { s.bottomSpace = INT_MIN; }, "the free rows -2147483648 is outside"},
        {"an undo position with five million balls",
         [](GameStageData& s) {
             // The copy is made before the pointer is assigned, so the undo position does not
             // contain itself. The outer stage keeps its 7 balls, which leaves only the nested
             // count to refuse.
             s.timeBackStage = std::make_shared<GameStageData>(s);
             s.timeBackStage->ballCountRemain = 5'000'000;
         },
         "its undo position: the ball count 5000000 is outside 1..10000"},
    };
    const GameStageData sound = Sound();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one case's damage does not reach the next.
        GameStageData hostile = sound;
        c.spoil(hostile);
        SaveToDisk(hostile);

        Platform::Log::SetEnabled(true);
        // The capture must exist before Start, because the saved game is judged while the scene
        // opens.
        Platform::LogCapture capture;
        TestSupport::GameRun& run = Start("NormalGamePlay");
        Platform::Log::SetEnabled(false);
        const std::optional<std::string> said = ErrorStartingWith(capture, "The saved game of level 2 cannot be resumed: ");
        // Without the message there is nothing to dereference below, so the test ends at the first
        // such case.
        ASSERT_TRUE(said.has_value());
        EXPECT_NE(said->find(c.why), std::string::npos) << *said;
        EXPECT_TRUE(said->ends_with("; it is set aside and the level starts again, with the rest of the progress kept")) << *said;
        // The level's own start, not the file's values.
        EXPECT_EQ(run.Canon().BallCountRemain(), kStartBalls);
        // The ball count alone would not show views that were built from the file's number and
        // left in the pool, so the pool's size is checked too.
        EXPECT_LE(run.Canon().BallPool().GetPooler(run.Canon().ballView).Views().size(), size_t{kStartBalls});
        EXPECT_EQ(run.SavedInt("Score")->Value(), 0);
        // The rest of the progress stays.
        EXPECT_EQ(run.Diamonds(), kDiamonds);
        const LevelResult* passed = run.assets.Game().levelResults->GetLevelResult(0);
        ASSERT_NE(passed, nullptr);
        EXPECT_EQ(passed->star, 3);
        // What is saved from now on is the new game.
        const auto saved = run.assets.Game().savedGameStage->Value();
        // The spoilt stage must have been replaced in the saved object, not merely ignored, or the
        // next start would meet it again.
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->levelIndex, kLevel);
        EXPECT_EQ(saved->ballCountRemain, kStartBalls);
    }
}

TEST_F(SavedGameLimits, ASoundSavedGameIsResumed) {
    GameStageData sound = Sound();
    sound.ballCountRemain = 10'000;  // the most the cannon owns
    SaveToDisk(sound);
    Platform::Log::SetEnabled(true);
    Platform::LogCapture capture;
    TestSupport::GameRun& run = Start("NormalGamePlay");
    Platform::Log::SetEnabled(false);
    // An empty optional counts as false: no error about the saved game was logged, so the upper
    // end, 10000, is itself accepted.
    EXPECT_FALSE(ErrorStartingWith(capture, "The saved game"));
    EXPECT_EQ(run.Canon().BallCountRemain(), 10'000);
    EXPECT_EQ(run.SavedInt("Score")->Value(), 10);
}

TEST_F(SavedGameLimits, TheCannonNeverOwnsMoreThanItsLimit) {
    TestSupport::GameRun& run = Start("NormalGamePlay");
    auto& canon = run.Canon();
    canon.Setup(9'990);
    // 9990 + 25 would be 10015; the count stops at the limit instead of refusing the whole
    // addition.
    canon.AddBall(25);
    EXPECT_EQ(canon.BallCountRemain(), Tolvaris::GameComponents::CanonView::CanonView::kMaxBallCount);
    // Already at the limit, adding INT_MAX gives a sum that does not fit an int, so the limit has
    // to hold without relying on that plain sum.
    canon.AddBall(INT_MAX);
    EXPECT_EQ(canon.BallCountRemain(), Tolvaris::GameComponents::CanonView::CanonView::kMaxBallCount);
    // The snapshot of such a game resumes.
    EXPECT_EQ(run.Game().GetGameStageData()->ballCountRemain, 10'000);
}

// The other saved values that index something: level results and each mode's level index.
TEST_F(SavedGameLimits, LevelResultsAndLevelIndexesOutsideTheGameAreSetBackAtStart) {
    struct Case {
        const char* name;
        int32_t current;   // CurrentLevelIndex
        int32_t board;     // Ball100Board
        int32_t endless;   // ClassicLevelIndex
        LevelResult spoilt;
        int32_t currentAfter;
    };
    // Each spoilt result breaks one limit: level index, stars or score. An index outside the game
    // becomes 2, the level after the two passed ones, while a valid 1 stays 1.
    const Case cases[] = {
        {"the largest ints", INT_MAX, INT_MAX, INT_MIN, LevelResult(3, 10, INT_MAX), 2},
        {"negative ones", -7, -1, -3, LevelResult(-1, 10, 4), 2},
        {"too many stars", 1, 0, 0, LevelResult(99, 10, 5), 1},
        {"negative score", 1, 0, 0, LevelResult(2, INT_MIN, 6), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TestSupport::GameRun& before = NewRun();
            before.quits = false;
            auto* results = before.assets.Game().levelResults;
            results->SaveResult(LevelResult(3, 500, 0));
            results->SaveResult(LevelResult(2, 300, 1));
            // Stored beside two sound results, so the start has to drop exactly this one; the
            // message below therefore counts 1 in every case.
            results->SaveResult(c.spoilt);
            before.SavedInt("CurrentLevelIndex")->SetValue(c.current);
            before.SavedInt("Ball100Board")->SetValue(c.board);
            before.SavedInt("ClassicLevelIndex")->SetValue(c.endless);
            before.assets.Registry().Find<Packs::DataManager::AbstractDataStorage>("MainStorage")->SaveData(true);
        }
        Platform::Log::SetEnabled(true);
        Platform::LogCapture capture;
        TestSupport::GameRun& run = Start("Main");
        Platform::Log::SetEnabled(false);
        const int levels = run.assets.Maps().MapCount();
        EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error,
                                     "1 saved level result(s) outside the game's limits (levels 1 to " + std::to_string(levels) +
                                         ", 0 to 3 stars, a score of 0 or more) are set aside; the others are kept"));
        auto* results = run.assets.Game().levelResults;
        EXPECT_EQ(results->Value()->data.size(), 2u);
        // Indexes 0 and 1 are the sound results. A spoilt one left in the list would raise this to
        // its own index, such as 4 or INT_MAX.
        EXPECT_EQ(results->BiggestLevelIndexPassed(), 1);
        EXPECT_EQ(run.SavedInt("CurrentLevelIndex")->Value(), c.currentAfter);
        const int boards = run.assets.Ball100Maps().MapCount();
        EXPECT_TRUE(Within(run.SavedInt("Ball100Board")->Value(), boards));
        EXPECT_GE(run.SavedInt("ClassicLevelIndex")->Value(), 0);
        // The message is expected only where the index had to change; it names level 3 for index
        // 2.
        if (c.current != c.currentAfter) {
            EXPECT_TRUE(ErrorStartingWith(capture, "The saved level index " + std::to_string(c.current) + " of CurrentLevelIndex is outside 0.." +
                                                       std::to_string(levels) + "; level 3 is chosen instead"));
        }
    }
}

}  // namespace
