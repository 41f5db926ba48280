// A board's derived values and a block's text form.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "board/MapData.h"

using Tolvaris::GameComponents::MapStore::BlockData;
using Tolvaris::GameComponents::MapStore::MapData;

namespace {
// Columns repeat after nine blocks and the row stays 0, so cells may overlap. That does no harm
// where just the health is read.
MapData MapWithHealths(const std::vector<int>& healths) {
    MapData map;
    for (size_t i = 0; i < healths.size(); ++i) map.blockData.push_back({static_cast<int>(i % 9), 0, 1, healths[i]});
    return map;
}
}  // namespace

TEST(MapData, BlockHaveHealthCountCountsHealthAboveOne) {
    EXPECT_EQ(MapWithHealths({}).BlockHaveHealthCount(), 0);
    // Health 1, zero and below all stay out of the count.
    EXPECT_EQ(MapWithHealths({1, 0, -2, 1}).BlockHaveHealthCount(), 0);
    EXPECT_EQ(MapWithHealths({1, 2, 0, 5, -7, 100}).BlockHaveHealthCount(), 3);
}

TEST(MapData, MaxScoreFollowsTheCountOfBlocksWithHealth) {
    struct Case {
        int count;
        int maxScore;
    };
    // c = count x 0.4 rounded; MaxScore = 5c² + 15c = 20 + 30 + ... + 10(c+1).
    const std::vector<Case> cases = {
        {0, 0}, {1, 0}, {2, 20}, {3, 20}, {4, 50}, {5, 50}, {6, 50}, {7, 90}, {8, 90}, {10, 140},
        {12, 200}, {100, 8600}, {1000, 806000},
    };
    for (const Case& c : cases) {
        // For a count of 6, c = 2.4 rounded to 2, giving 5 x 4 + 15 x 2 = 50.
        std::vector<int> healths(static_cast<size_t>(c.count), 3);
        healths.insert(healths.end(), {1, 1, 0});  // never counted
        const MapData map = MapWithHealths(healths);
        EXPECT_EQ(map.BlockHaveHealthCount(), c.count);
        EXPECT_EQ(map.MaxScore(), c.maxScore) << "count " << c.count;
        // The static form takes the count directly and must agree with the value derived from the
        // blocks.
        EXPECT_EQ(MapData::MaxScoreFor(c.count), c.maxScore) << "count " << c.count;
    }
}

TEST(MapData, MaxScoreSaturatesForAbsurdCounts) {
    // c is about 859 million here, and five times its square is far beyond int, so the result
    // stops at the largest int instead of wrapping.
    EXPECT_EQ(MapData::MaxScoreFor(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

TEST(MapData, BlockTextFormListsPositionTypeAndHealth) {
    EXPECT_EQ((BlockData{3, 12, 2, 40}).ToString(), "(3, 12), Type:2, Health:40");
    EXPECT_EQ((BlockData{0, -1, 7, -5}).ToString(), "(0, -1), Type:7, Health:-5");
}
