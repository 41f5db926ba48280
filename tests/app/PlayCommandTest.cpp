// brickvolley play and maps prove, run as a player would run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

// Splits text at newlines. A newline at the very end adds no empty line, and empty text gives an
// empty list, so the size of the result can be compared directly with an expected number of output
// lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What one run gave. The status stays -1 until the command has run, and the summary stays null
// when the command printed nothing.
struct Game {
    int status = -1;
    std::vector<std::string> lines;
    nlohmann::json summary;
};

// A file that can't be opened reads as empty text, which the caller's parse turns into a discarded
// value that is not an object.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the command as a player would and takes the last output line as the summary. Callers that
// only want the exit status, such as those with bad arguments, can ignore the other fields.
Game Play(const std::string& arguments) {
    Game game;
    std::string output;
    game.status = TestSupport::RunBrickVolley("play " + arguments, &output);
    game.lines = Lines(output);
    // back() needs a line to exist, hence the check. With exceptions switched off, a last line
    // that is not JSON becomes a discarded value, so a usage message doesn't throw here.
    if (!game.lines.empty()) game.summary = nlohmann::json::parse(game.lines.back(), nullptr, false);
    return game;
}

// Plays each case twice with the same arguments and compares the two outputs line by line, then
// checks the shape of the first one.
TEST(PlayCommand, EveryModeAndBotPlaysTheSameGameForTheSameSeed) {
    struct Case {
        std::string arguments;
        std::vector<std::string> results;  // the results it may end with
    };
    // The classic cases accept only a loss. A game that was still going at turn 300 would report
    // "stopped" and fail, so these cases also show that the game ends by itself within the limit.
    const std::vector<Case> cases = {
        {"--mode normal --level 2 --bot random --seed 7", {"win", "loss"}},
        {"--mode normal --level 1 --bot search --seed 1", {"win"}},
        {"--mode classic --bot random --seed 3 --max-turns 300", {"loss"}},
        {"--mode classic --bot aim --seed 3 --max-turns 300", {"loss"}},
        {"--mode ball100 --level 4 --bot aim --seed 2", {"win", "loss"}},
    };
    for (const Case& c : cases) {
        const Game first = Play(c.arguments);
        const Game second = Play(c.arguments);
        ASSERT_EQ(first.status, 0) << c.arguments;
        EXPECT_EQ(first.lines, second.lines) << c.arguments;
        // value() throws on anything but an object, so this has to hold before the fields are
        // read.
        ASSERT_TRUE(first.summary.is_object()) << c.arguments;
        // A missing result reads as empty text, which is in no case's list and so fails the next
        // check.
        const std::string result = first.summary.value("result", "");
        EXPECT_NE(std::find(c.results.begin(), c.results.end(), result), c.results.end()) << c.arguments << ": " << result;
        // With -1 for a missing count, the check below would expect 0 lines, which can't match an
        // output that has at least its summary.
        const int turns = first.summary.value("turns", -1);
        EXPECT_EQ(static_cast<int>(first.lines.size()), turns + 1) << "a line per turn, then the summary";
        for (int i = 0; i < turns; ++i) {
            const auto line = nlohmann::json::parse(first.lines[i], nullptr, false);
            ASSERT_TRUE(line.is_object()) << first.lines[i];
            // Turns are numbered from 1 while the lines are indexed from 0, so lines[0] must say
            // turn 1. The default of 0 can't match any expected number.
            EXPECT_EQ(line.value("turn", 0), i + 1);
            // Only the presence of these keys is checked; their values are covered by comparing
            // the two runs.
            for (const char* key : {"angle", "destroyed", "score", "balls", "bottomSpace"}) EXPECT_TRUE(line.contains(key)) << key;
        }
    }
}

// No turn limit is passed, so the single turn comes from the mode itself and not from a cut-off.
TEST(PlayCommand, AHundredBallGameEndsAfterItsFirstTurn) {
    const Game game = Play("--mode ball100 --level 1 --bot random --seed 5");
    ASSERT_EQ(game.status, 0);
    EXPECT_EQ(game.summary.value("turns", 0), 1);
    EXPECT_EQ(game.summary.value("mode", ""), "ball100");
}

// Running into the limit is a normal end: the status is 0 and the result is neither a win nor a
// loss. The count must equal the limit exactly.
TEST(PlayCommand, ATurnLimitStopsTheGame) {
    const Game game = Play("--mode classic --bot search --seed 1 --max-turns 2");
    ASSERT_EQ(game.status, 0);
    EXPECT_EQ(game.summary.value("result", ""), "stopped");
    EXPECT_EQ(game.summary.value("turns", 0), 2);
}

// Separates two kinds of failure: status 2 for arguments the command refuses, and status 1 for a
// well-formed level number that has no level behind it.
TEST(PlayCommand, BadArgumentsAreUsageErrorsAndAMissingLevelAnError) {
    EXPECT_EQ(Play("--mode sideways").status, 2);
    EXPECT_EQ(Play("--bot psychic").status, 2);
    EXPECT_EQ(Play("--max-turns 0").status, 2);
    // Called directly and not through Play, because the message is searched for in the whole text.
    std::string output;
    EXPECT_EQ(TestSupport::RunBrickVolley("play --level 100000", &output), 1);
    EXPECT_NE(output.find("level 100000 does not exist"), std::string::npos) << output;
}

// Bot and seed are the same for every board, so the board argument is the only thing that varies
// between the games compared.
TEST(PlayCommand, AHundredBallGamePlaysTheBoardOfItsLevel) {
    const std::vector<std::string> boards = {"--level 1", "--level 2", "--level 24"};
    std::vector<std::vector<std::string>> games;
    for (const std::string& board : boards) {
        const Game game = Play("--mode ball100 --bot aim --seed 4 " + board);
        ASSERT_EQ(game.status, 0) << board;
        // The repeat shows that a game is stable for its board; without that, a difference between
        // two boards would prove nothing.
        EXPECT_EQ(Play("--mode ball100 --bot aim --seed 4 " + board).lines, game.lines) << board;
        // Each game is compared with all earlier ones, so the three boards give three pairs: 1
        // with 2, 1 with 24, and 2 with 24.
        for (const auto& other : games) EXPECT_NE(other, game.lines) << board << " plays the same game as another board";
        games.push_back(game.lines);
    }
    std::string output;
    // In this mode the message speaks of a board, where the normal mode speaks of a level. The
    // status is 1 in both.
    EXPECT_EQ(TestSupport::RunBrickVolley("play --mode ball100 --level 1000", &output), 1);
    EXPECT_NE(output.find("board 1000 does not exist"), std::string::npos) << output;
}

// A data file as the command line dumps it.
nlohmann::json Dump(const std::filesystem::path& file) {
    std::string output;
    // A failed dump gives a null value, which the caller's is_object() check reports, so a bad
    // file ends that test without an exception.
    if (TestSupport::RunBrickVolley("data dump " + file.string(), &output) != 0) return nullptr;
    return nlohmann::json::parse(output, nullptr, false);
}

// Checks the saved data after one won game. A bot that tries out aims must leave no trace of them,
// so every counter has to show one game and the saved score has to be that of the summary.
TEST(PlayCommand, EveryBotCountsItsOneGameAndNoneOfItsTrials) {
    for (const std::string bot : {"random", "aim", "search"}) {
        // Made anew for each bot, so the counters start from nothing. With a shared folder the
        // second bot would find a win_count of 1 and end at 2.
        TestSupport::TempFolder data;
        const Game game = Play("--level 1 --bot " + bot + " --data-dir " + data.Path().string());
        ASSERT_EQ(game.status, 0) << bot;
        // The counts below hold for a won game only, so another result has to end the test here.
        ASSERT_EQ(game.summary.value("result", ""), "win") << bot;
        // The default is -1 here but 0 for the saved fields, so a key missing on both sides can't
        // pass as equal.
        const int score = game.summary.value("score", -1);
        const int stars = game.summary.value("stars", -1);
        const nlohmann::json saved = Dump(data.Path() / "brickvolley.dat");
        ASSERT_TRUE(saved.is_object()) << bot;
        EXPECT_EQ(saved.value("win_count", 0), 1) << bot;
        EXPECT_EQ(saved.value("reward_new_score", 0), score) << bot << ": the menu's reward bar";
        EXPECT_EQ(saved.value("mission_levels_won", 0), 1) << bot;
        EXPECT_EQ(saved.value("mission_daily_levels", 0), 1) << bot << ": one level started";
        EXPECT_EQ(saved.value("mission_stars", 0), stars) << bot;
        EXPECT_EQ(saved.value("score_in_progress", 0), score) << bot;
        EXPECT_EQ(saved.value("score", 0), score) << bot;
        EXPECT_EQ(saved.value("stars", 0), stars) << bot;
        // An absent field reads as 0 too, so the check accepts both a stored zero and a counter
        // that was not written.
        for (const char* untouched : {"mission_retries", "mission_continues", "mission_items_used", "diamonds"})
            EXPECT_EQ(saved.value(untouched, 0), 0) << bot << ": " << untouched;
        const nlohmann::json results = saved["level_results"]["data"];
        // Exactly one entry, and it must exist before results[0] is read.
        ASSERT_EQ(results.size(), 1u) << bot;
        EXPECT_EQ(results[0].value("score", 0), score) << bot;
        const nlohmann::json prefs = nlohmann::json::parse(ReadText(data.Path() / "prefs.json"), nullptr, false);
        ASSERT_TRUE(prefs.is_object()) << bot;
        int dailyWins = 0;
        for (const auto& [key, value] : prefs.items()) {
            // rfind with position 0 matches only at the start of the key, so this is a prefix
            // test. The values are added up: two such keys holding 1 each would give 2 and fail
            // the check for one win.
            if (key.rfind("daily_quest_complete", 0) == 0) dailyWins += value.get<int>();
        }
        EXPECT_EQ(dailyWins, 1) << bot << ": one won game today";
    }
}

// Both ends of the range count, and each level has to be reported as won on its own line even when
// several jobs share the work.
TEST(MapsProve, PrintsALinePerLevelInOrder) {
    struct Case {
        std::string arguments;
        int first;
        int last;
    };
    const std::vector<Case> cases = {
        {"maps prove --first 1 --last 3 --seeds 2 --jobs 2", 1, 3},
        {"maps prove --mode normal --first 2 --last 3 --seeds 2 --jobs 2", 2, 3},
        {"maps prove --mode ball100 --first 20 --last 24 --seeds 3 --jobs 3", 20, 24},
    };
    for (const Case& c : cases) {
        std::string output;
        ASSERT_EQ(TestSupport::RunBrickVolley(c.arguments, &output), 0) << c.arguments << "\n" << output;
        const std::vector<std::string> lines = Lines(output);
        // For levels 20 to 24 this expects 24 - 20 + 1 = 5 lines. It is an assertion because the
        // loop below indexes the lines by level.
        ASSERT_EQ(static_cast<int>(lines.size()), c.last - c.first + 1) << output;
        for (int level = c.first; level <= c.last; ++level) {
            const std::string number = std::to_string(level);
            // Pads the number to three places: level 2 gives "level   2: won" and level 24 gives
            // "level  24: won". The size test keeps the unsigned subtraction from wrapping for
            // numbers longer than three digits.
            const std::string start = "level " + std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + ": won";
            const std::string& line = lines[level - c.first];
            EXPECT_EQ(line.rfind(start, 0), 0u) << c.arguments << ": " << line;
            EXPECT_NE(line.find("stars"), std::string::npos) << line;
        }
    }
    // A reversed range, the classic mode and a board number of 1000 are all refused as usage
    // errors. For board 1000 this differs from play, which returns 1.
    std::string output;
    EXPECT_EQ(TestSupport::RunBrickVolley("maps prove --first 5 --last 2", &output), 2);
    EXPECT_EQ(TestSupport::RunBrickVolley("maps prove --mode classic", &output), 2);
    EXPECT_EQ(TestSupport::RunBrickVolley("maps prove --mode ball100 --first 1000", &output), 2);
}

// Recomputes the win rates by playing the same seeds one at a time with the play command, then
// looks for the resulting percentages in the curve's lines.
TEST(MapsCurve, EachLevelsRatesAreTheBotsOwnGamesAndTenLevelsMakeABand) {
    std::string output;
    ASSERT_EQ(TestSupport::RunBrickVolley("maps curve --first 9 --last 12 --bots random,aim --seeds 2 --jobs 4", &output), 0)
        << output;
    const std::vector<std::string> lines = Lines(output);
    // Four level lines and two band lines. Levels 9 and 10 come first, then their band at index 2,
    // then 11 and 12, then their band at index 5. A band closes after level 10 and again at the
    // end of the range.
    ASSERT_EQ(lines.size(), 6u) << output;
    EXPECT_EQ(lines[2].rfind("levels   9- 10:", 0), 0u) << lines[2];
    EXPECT_EQ(lines[5].rfind("levels  11- 12:", 0), 0u) << lines[5];
    // Takes the first level of the first band and the last level of the second, which stand at
    // indexes 0 and 4 because a band line lies between them.
    for (const auto& [line, level] : std::vector<std::pair<std::string, int>>{{lines[0], 9}, {lines[4], 12}}) {
        for (const std::string bot : {"random", "aim"}) {
            int won = 0;
            for (int seed = 1; seed <= 2; ++seed) {
                // A game cut off at 60 turns counts as not won, so this limit bears on the rate
                // that is compared.
                const Game game = Play("--level " + std::to_string(level) + " --bot " + bot + " --seed " + std::to_string(seed) +
                                       " --max-turns 60");
                won += game.summary.value("result", "") == "win";
            }
            // The percentage is right-aligned to three places. One win in two games gives "random
            // 50%", with two spaces.
            const std::string rate = bot + " " + std::string(won == 2 ? "100" : won == 1 ? " 50" : "  0") + "%";
            EXPECT_NE(line.find(rate), std::string::npos) << line << " should hold " << rate;
        }
    }
    EXPECT_EQ(TestSupport::RunBrickVolley("maps curve --bots aim,nobody", &output), 2);
    EXPECT_EQ(TestSupport::RunBrickVolley("maps curve --first 3 --last 2", &output), 2);
}

// The figure of "endless <bot> median M turns ...".
double MedianOf(const std::string& line) {
    // Skips the 7 characters of "median " and lets stod read up to the first character that is not
    // part of a number, so "median 42 turns" gives 42. Without the word the result is -1, which no
    // count of turns can equal.
    const size_t at = line.find("median ");
    return at == std::string::npos ? -1 : std::stod(line.substr(at + 7));
}

// Plays the three seeds of each bot again and works out the median, the fewest and the most turns
// independently of the curve command.
TEST(MapsCurve, TheEndlessModesLineIsTheMedianOfTheBotsGames) {
    std::string output;
    const std::string curve = "maps curve --mode classic --bots random,aim --seeds 3 --max-turns 300 --jobs 3";
    ASSERT_EQ(TestSupport::RunBrickVolley(curve, &output), 0) << output;
    const std::vector<std::string> lines = Lines(output);
    ASSERT_EQ(lines.size(), 2u) << output;
    // The lines follow the order of the --bots argument.
    for (size_t b = 0; b < 2; ++b) {
        const std::string bot = b == 0 ? "random" : "aim";
        EXPECT_EQ(lines[b].rfind("endless " + bot, 0), 0u) << lines[b];
        std::vector<int> turns;
        for (int seed = 1; seed <= 3; ++seed)
            turns.push_back(Play("--mode classic --bot " + bot + " --seed " + std::to_string(seed) + " --max-turns 300")
                                .summary.value("turns", 0));
        // After sorting, the three places are fewest, median and most. Games of 12, 40 and 25
        // turns become 12, 25, 40, so the line must give 25 as its median with fewest 12 and most
        // 40. With an odd number of seeds the median is a whole number of turns.
        std::sort(turns.begin(), turns.end());
        EXPECT_EQ(MedianOf(lines[b]), turns[1]) << lines[b];
        const std::string range = "over 3 seeds (fewest " + std::to_string(turns[0]) + ", most " + std::to_string(turns[2]) + ")";
        EXPECT_NE(lines[b].find(range), std::string::npos) << lines[b];
    }
    EXPECT_EQ(TestSupport::RunBrickVolley("maps curve --mode ball100", &output), 2);
}

// Runs with the default bots and seeds and sets lower bounds, not exact figures, on the medians. A
// line without a median reads as -1 and fails too.
TEST(MapsCurve, TheEndlessStartGivesBlindAimsRoom) {
    std::string output;
    ASSERT_EQ(TestSupport::RunBrickVolley("maps curve --mode classic --jobs 3", &output), 0) << output;
    const std::vector<std::string> lines = Lines(output);
    ASSERT_EQ(lines.size(), 2u) << output;
    EXPECT_NE(lines[0].find("over 20 seeds"), std::string::npos) << lines[0];
    EXPECT_GE(MedianOf(lines[0]), 15) << lines[0];
    EXPECT_GE(MedianOf(lines[1]), 30) << lines[1];
}

TEST(MapsCurve, GamesSpreadOverSeveralJobsGiveExactlyTheOneJobResults) {
    // Games of different lengths end in another order with more jobs; the curve must not care.
    const std::string games = "maps curve --first 21 --last 23 --bots random,aim --seeds 3";
    std::string oneJob;
    ASSERT_EQ(TestSupport::RunBrickVolley(games + " --jobs 1", &oneJob), 0) << oneJob;
    // One line for each of the levels 21 to 23 and one for the band they share.
    ASSERT_EQ(Lines(oneJob).size(), 4u) << oneJob;
    for (const int jobs : {3, 8}) {
        std::string spread;
        ASSERT_EQ(TestSupport::RunBrickVolley(games + " --jobs " + std::to_string(jobs), &spread), 0) << spread;
        // The whole text is compared, so the order of the lines and every figure must be the same,
        // with fewer jobs than games (3) and with more (8).
        EXPECT_EQ(spread, oneJob) << jobs << " jobs";
    }
}

}  // namespace
