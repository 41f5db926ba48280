// Which map a request gets, and that every request reads a fresh one.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/MapStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using Tolvaris::GameComponents::MapStore::BlockData;
using Tolvaris::GameComponents::MapStore::MapReadResult;
using Tolvaris::GameComponents::MapStore::MapStore;
using Platform::TextAsset;

namespace {

// A one-block map whose health names it, so a test can tell which map it got.
std::unique_ptr<TextAsset> NamedMap(int health) {
    // Type 0 at x 0 is an empty cell, so the one block sits at x 1, y 0. For health 101 it reads
    // back as {1, 0, 1, 101}.
    return std::make_unique<TextAsset>("map" + std::to_string(health),
                                       "data=\r\n0,1,\r\n[layer]\r\ndata=\r\n0," + std::to_string(health) + ",");
}

// Healths start at 100, so Maps(3) holds 100, 101 and 102, which MapNumber turns back into 0, 1
// and 2. The caller keeps the vector alive for as long as the store uses it.
std::vector<std::unique_ptr<TextAsset>> Maps(int count) {
    std::vector<std::unique_ptr<TextAsset>> maps;
    for (int i = 0; i < count; ++i) maps.push_back(NamedMap(100 + i));
    return maps;
}

// The number of the map a request gave (its health minus 100); -1 for nothing.
int MapNumber(const MapStore& store, int index) {
    // A failed read is reported here without ending the test; the function then goes on to return
    // -1, which matches no map built by these tests.
    const MapReadResult result = store.GetMapData(index);
    EXPECT_FALSE(result.Failed()) << result.Error();
    if (!result.HasMap()) return -1;
    EXPECT_EQ(result.Map()->blockData.size(), 1u);
    return result.Map()->blockData.at(0).health - 100;
}

}  // namespace

// With three maps, 3 and 99 land on map 2 and negative indices on map 0. The two int32 limits
// would expose a clamp that does arithmetic on the index and overflows.
TEST(MapStore, IndexIsClampedIntoTheList) {
    const auto maps = Maps(3);
    MapStore store;
    store.SetMapFiles(maps);
    struct Case {
        int index;
        int map;
    };
    const std::vector<Case> cases = {
        {-3, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {99, 2}, {INT32_MIN, 0}, {INT32_MAX, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(MapNumber(store, c.index), c.map) << "index " << c.index;
    EXPECT_EQ(store.MapCount(), 3);
}

// Number 42 lies outside the list's 0 to 2, so it can come from the test map alone. Shuffle is on
// to show that the test map takes precedence over the random draw.
TEST(MapStore, TestMapAnswersEveryIndexButIsNotCounted) {
    const auto maps = Maps(3);
    const auto testMap = NamedMap(142);
    MapStore store;
    store.SetMapFiles(maps);
    store.testMapFile = testMap.get();
    store.shuffleLevel = true;
    for (int index : {-5, 0, 1, 2, 7}) EXPECT_EQ(MapNumber(store, index), 42) << "index " << index;
    EXPECT_EQ(store.MapCount(), 3);

    // A store without a list still answers from its test map, though it counts zero maps.
    MapStore onlyTest;
    onlyTest.testMapFile = testMap.get();
    EXPECT_EQ(MapNumber(onlyTest, 0), 42);
    EXPECT_EQ(onlyTest.MapCount(), 0);
}

// Having no maps is a valid state, not an error: the result has neither a map nor a failure.
// Shuffle is tried too, because a draw from zero maps has no valid index.
TEST(MapStore, StoreWithoutMapsGivesNothing) {
    MapStore store;
    for (bool shuffle : {false, true}) {
        store.shuffleLevel = shuffle;
        for (int index : {-1, 0, 3}) {
            const MapReadResult result = store.GetMapData(index);
            EXPECT_FALSE(result.Failed());
            EXPECT_FALSE(result.HasMap());
        }
    }
    EXPECT_EQ(store.MapCount(), 0);
}

TEST(MapStore, ShuffleCanDrawEveryMap) {
    struct Case {
        int maps;
        std::set<int> drawable;
    };
    const std::vector<Case> cases = {{1, {0}}, {2, {0, 1}}, {4, {0, 1, 2, 3}}};
    // Seeding once makes the draws repeatable from run to run; the three cases use successive
    // parts of the same sequence.
    Platform::Random::Seed(7);
    for (const Case& c : cases) {
        const auto maps = Maps(c.maps);
        MapStore store;
        store.SetMapFiles(maps);
        store.shuffleLevel = true;
        std::set<int> drawn;
        // The index stays 0, so different maps can come from the shuffle alone. With 300 draws
        // from at most four maps, a missing number points to a range that leaves out an end, not
        // to bad luck.
        for (int i = 0; i < 300; ++i) drawn.insert(MapNumber(store, 0));
        EXPECT_EQ(drawn, c.drawable) << c.maps << " maps";
    }
}

TEST(MapStore, MapAtReadsTheClampedIndexWhateverShuffleAndTestMapSay) {
    const auto maps = Maps(3);
    const auto testMap = NamedMap(142);
    MapStore store;
    store.SetMapFiles(maps);
    store.shuffleLevel = true;
    store.testMapFile = testMap.get();
    struct Case {
        int index;
        int map;
    };
    const std::vector<Case> cases = {{-2, 0}, {0, 0}, {1, 1}, {2, 2}, {9, 2}, {INT32_MAX, 2}};
    for (const Case& c : cases) {
        // One read could hit the right map by chance if shuffle still applied; twenty in a row
        // practically could not.
        for (int repeat = 0; repeat < 20; ++repeat) {
            const MapReadResult result = store.MapAt(c.index);
            ASSERT_TRUE(result.HasMap()) << "index " << c.index;
            EXPECT_EQ(result.Map()->blockData.at(0).health - 100, c.map) << "index " << c.index;
        }
    }

    // Unlike GetMapData, MapAt does not fall back on the test map, so an empty list gives nothing.
    MapStore empty;
    empty.testMapFile = testMap.get();
    const MapReadResult nothing = empty.MapAt(0);
    EXPECT_FALSE(nothing.Failed());
    EXPECT_FALSE(nothing.HasMap());
}

TEST(MapStore, EveryRequestReturnsAFreshMap) {
    const auto maps = Maps(2);
    MapStore store;
    store.SetMapFiles(maps);
    MapReadResult first = store.GetMapData(1);
    MapReadResult second = store.GetMapData(1);
    ASSERT_TRUE(first.HasMap());
    ASSERT_TRUE(second.HasMap());
    EXPECT_NE(first.Map(), second.Map());

    // TakeMap hands ownership to the caller and leaves the result without a map. Changing the
    // taken map must then affect neither the second result nor a later read.
    std::unique_ptr<Tolvaris::GameComponents::MapStore::MapData> owned = first.TakeMap();
    EXPECT_FALSE(first.HasMap());
    owned->blockData[0].health = 1;
    owned->blockData.push_back({4, 4, 1, 9});
    EXPECT_EQ(second.Map()->blockData, (std::vector<BlockData>{{1, 0, 1, 101}}));
    EXPECT_EQ(MapNumber(store, 1), 1);
}

TEST(MapStore, MalformedMapFailsAndIsLogged) {
    std::vector<std::unique_ptr<TextAsset>> maps = Maps(1);
    maps.push_back(std::make_unique<TextAsset>("level_002", "data=\r\n1,\r\n[layer]"));
    MapStore store;
    store.SetMapFiles(maps);
    Platform::LogCapture log;
    // Index 5 is clamped to 1, the malformed map, whose text has one "data=" group and no group of
    // healths. The failure is logged once, with the asset's name as context.
    const MapReadResult result = store.GetMapData(5);
    EXPECT_TRUE(result.Failed());
    EXPECT_FALSE(result.HasMap());
    EXPECT_EQ(result.Error(), "Data Format Wrong Because Group Data Count = 1");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Data Format Wrong Because Group Data Count = 1");
    EXPECT_EQ(log.Lines()[0].contextName, "level_002");
}

TEST(MapStore, MapFileThatIsGoneFails) {
    std::vector<std::unique_ptr<TextAsset>> maps = Maps(2);
    MapStore store;
    store.SetMapFiles(maps);
    // The pointer is cleared after SetMapFiles, and the store must notice at the next request. It
    // therefore has to look through the caller's vector; raw pointers copied earlier would dangle
    // here. Map 0 stays readable.
    maps[1].reset();
    Platform::LogCapture log;
    const MapReadResult result = store.GetMapData(1);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.Error(), "Map File 1 Is Missing");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Map File 1 Is Missing"));
    EXPECT_EQ(MapNumber(store, 0), 0);
}
