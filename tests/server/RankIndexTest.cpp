// The in-memory ranks of the SQLite store: shared ranks on ties, a device's best kept, periods
// forgotten when they end; checked against a count over every player.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "server/RankIndex.h"

namespace {

using BrickVolley::Server::RankIndex;

// Feeds scores to a RankIndex and asks for a device's best and for the number of players above a
// score. One test uses a small table worked out by hand, one compares with a full count over
// random offers, and one lets periods end. Device gives each number its own id of 32 hex digits.
std::string Device(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

TEST(RankIndex, CountsThePlayersStrictlyAboveAndKeepsEachBest) {
    RankIndex index;
    struct Offer {
        int device;
        int32_t score;
    };
    // Device 1 keeps 500 over its later 300, and device 4 rises from 100 to 950. The bests are
    // 950, 900, 500, 500 and 0, so both players with 500 have two above them.
    const Offer offers[] = {{1, 500}, {2, 900}, {3, 500}, {1, 300}, {4, 100}, {4, 950}, {5, 0}};
    for (const Offer& o : offers) index.Offer("g", "all", Device(o.device), o.score, 0);
    struct Case {
        int device;
        int32_t best;
        int64_t above;
    };
    const Case cases[] = {{4, 950, 0}, {2, 900, 1}, {1, 500, 2}, {3, 500, 2}, {5, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        ASSERT_EQ(index.ScoreOf("g", "all", Device(c.device)), c.best);
        EXPECT_EQ(index.CountAbove("g", "all", c.best), c.above);
    }
    EXPECT_FALSE(index.ScoreOf("g", "all", Device(9)));
    EXPECT_FALSE(index.ScoreOf("other", "all", Device(1)));
    // Scores start at 0, so -1 is below them all and counts all five devices, the one with 0
    // included.
    EXPECT_EQ(index.CountAbove("g", "all", -1), 5);
    EXPECT_EQ(index.CountAbove("g", "d20270105", 0), 0);
}

TEST(RankIndex, AgreesWithACountOverEveryPlayer) {
    RankIndex index;
    std::map<int, int32_t> best;
    // The fixed seed gives the same offers on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i) {
        const int device = static_cast<int>(random() % 700);
        const auto score = static_cast<int32_t>(random() % 200);  // many ties
        index.Offer("g", "all", Device(device), score, 0);
        best[device] = std::max(best.contains(device) ? best[device] : -1, score);
    }
    for (const auto& [device, score] : best) {
        int64_t above = 0;
        for (const auto& [other, otherScore] : best) above += otherScore > score;
        ASSERT_EQ(index.ScoreOf("g", "all", Device(device)), score);
        ASSERT_EQ(index.CountAbove("g", "all", score), above) << device;
    }
}

TEST(RankIndex, ForgetsEndedPeriodsOnly) {
    RankIndex index;
    index.Offer("g", "d1", Device(1), 10, 1000);
    index.Offer("g", "all", Device(1), 10, 0);
    index.Offer("g", "d2", Device(1), 10, 2000);
    // The last argument of Offer is the period's end: 1000 has ended at 1000, 2000 has not, and 0
    // means that it never ends.
    index.DropEnded(1000);
    EXPECT_FALSE(index.ScoreOf("g", "d1", Device(1)));
    EXPECT_EQ(index.ScoreOf("g", "d2", Device(1)), 10);
    EXPECT_EQ(index.ScoreOf("g", "all", Device(1)), 10);
}

}  // namespace
