// Every mode with every bot keeps moving: a game never goes on with turns that change nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/PlayCommand.h"
#include "app/StallWatch.h"

namespace {

using BrickVolley::StallWatch;
using BrickVolley::TurnState;

TEST(StallWatch, CountsOnlyTurnsInARowThatChangeNothing) {
    StallWatch watch(3);
    const TurnState a{100, 5, 40, 4}, b{100, 5, 40, 3};
    EXPECT_FALSE(watch.Observe(a));
    EXPECT_FALSE(watch.Observe(a));
    EXPECT_FALSE(watch.Observe(a));
    EXPECT_EQ(watch.UnchangedTurns(), 2);
    EXPECT_FALSE(watch.Observe(b)) << "a field that moved is a turn that changed something";
    EXPECT_EQ(watch.UnchangedTurns(), 0);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(watch.Observe(b));
    EXPECT_TRUE(watch.Observe(b));
}

struct Played {
    int status = -1;
    nlohmann::json summary;
    std::string errors;
};

Played Play(const std::string& mode, const std::string& bot, uint64_t seed, int maxTurns, int level = 1) {
    BrickVolley::PlayOptions options;
    options.mode = mode;
    options.bot = bot;
    options.seed = seed;
    options.maxTurns = maxTurns;
    options.level = level;
    std::ostringstream out, err;
    Played played;
    played.status = BrickVolley::RunPlay(options, out, err);
    played.errors = err.str();
    const std::string text = out.str();
    const size_t end = text.find_last_not_of('\n');
    const size_t start = end == std::string::npos ? std::string::npos : text.rfind('\n', end);
    if (end != std::string::npos)
        played.summary = nlohmann::json::parse(text.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
    return played;
}

// The endless game that once stopped making rows on an empty board after turn 14.
TEST(Soak, TheEndlessGameOfSeed40KeepsMakingRows) {
    const Played played = Play("classic", "random", 40, 120);
    EXPECT_EQ(played.status, 0) << played.errors;
    EXPECT_NE(played.summary.value("result", ""), "stalled") << played.summary.dump();
}

// The short form of scripts/soak: every mode with every bot; long endless games for the cheap bots,
// a few turns for the search bot, which weighs every aim.
TEST(Soak, EveryModeWithEveryBotKeepsChangingTheGame) {
    struct Case {
        const char* mode;
        const char* bot;
        uint64_t seed;
        int maxTurns;
        int level;
    };
    const Case cases[] = {
        {"classic", "aim", 2, 150, 1},   {"classic", "random", 3, 150, 1}, {"classic", "search", 1, 3, 1},
        {"normal", "aim", 1, 60, 5},     {"normal", "random", 2, 60, 9},   {"normal", "search", 3, 30, 2},
        {"ball100", "aim", 1, 5, 3},     {"ball100", "random", 2, 5, 7},   {"ball100", "search", 1, 5, 1},
    };
    for (const Case& c : cases) {
        const Played played = Play(c.mode, c.bot, c.seed, c.maxTurns, c.level);
        EXPECT_EQ(played.status, 0) << c.mode << " " << c.bot << ": " << played.errors;
        EXPECT_NE(played.summary.value("result", ""), "stalled") << c.mode << " " << c.bot;
        EXPECT_TRUE(played.summary.contains("turns")) << c.mode << " " << c.bot << " gave no summary";
    }
}

}  // namespace
