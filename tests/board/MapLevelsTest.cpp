// The shipped level maps and hundred-ball boards: every one reads, uses defined kinds, fits the
// board; levels have start balls, boards fit the rows a single shot reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/MapsCommand.h"
#include "board/MapStore.h"
#include "platform/core/Random.h"
#include "platform/io/Files.h"
#include "platform/io/TextAsset.h"
#include "scenes/GameAssets.h"

using Tolvaris::GameComponents::MapStore::BlockData;
using Tolvaris::GameComponents::MapStore::MapReadResult;
using Tolvaris::GameComponents::MapStore::MapStore;

namespace {

// Loads the level and board texts found in the asset folder, reads them through MapStore, and
// holds the blocks that come out against blocks.json, field.json and start_balls.json. Two
// fixtures do the same work for two folders: SetUp fills texts and hands them to store, and the
// tests then use one index for both, so a failure can name the file it came from. Free helpers
// check line endings and names for both fixtures. The last test leaves the fixtures aside and
// looks at the stores through GameAssets, as the game modes get them.
constexpr int kColumns = 9;
const std::filesystem::path kAssets = BV_ASSETS_DIR;

// A file that cannot be read records a failure but still returns JSON null, and text that does not
// parse returns a discarded value, because the last argument turns parse exceptions off. Neither
// is an object: contains answers false on it, while value throws, which fails the calling test.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = Platform::ReadFile(file);
    EXPECT_TRUE(bytes) << file;
    return nlohmann::json::parse(bytes.value_or("null"), nullptr, false);
}

// Kinds whose blocks must be cleared to win.
std::set<int> RequireClearKinds() {
    std::set<int> kinds;
    const nlohmann::json config = ReadJson(kAssets / "config" / "blocks.json");
    for (const nlohmann::json& entry : config["kinds"]) {
        // An entry without the requireClear key counts as not required, so dropping the key takes
        // that kind out of the tallies made below.
        if (entry.value("requireClear", false)) kinds.insert(entry["kind"].get<int>());
    }
    return kinds;
}

// Lines end in CR LF and nothing follows the last row, which the map reader requires.
void ExpectCrLfLines(const std::vector<std::unique_ptr<Platform::TextAsset>>& texts) {
    for (const auto& text : texts) {
        const std::string& bytes = text->Text();
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The test for i > 0 comes first so that a line feed at the very start fails the check
            // instead of reading before the text.
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << text->Name() << " at byte " << i;
            }
            // The reverse check: a carriage return must have a line feed after it, so one standing
            // as the last byte fails here.
            if (bytes[i] == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << text->Name() << " at byte " << i;
            }
        }
        // Looking for a line feed is enough, since a lone carriage return at the end has already
        // failed in the loop.
        EXPECT_FALSE(bytes.ends_with("\n")) << text->Name();
    }
}

// Names prefix_001, prefix_002 and so on, in the order the files are read.
void ExpectNamedInOrder(const std::vector<std::unique_ptr<Platform::TextAsset>>& texts, const std::string& prefix) {
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // Pads to three digits: index 6 gives "7" and so level_007, while 1000 stays as it is. The
        // size test keeps the unsigned 3 - size from wrapping round for longer numbers. A gap in
        // the numbering shifts the later files, so their names fail as well.
        const std::string expected = prefix + "_" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
        EXPECT_EQ(texts[i]->Name(), expected);
    }
}

class ShippedLevels : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto loaded = Platform::LoadTextAssets(kAssets / "levels", ".txt", &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // texts being loaded.
        ASSERT_TRUE(loaded) << error;
        texts = std::move(*loaded);
        store.SetMapFiles(texts);
    }

    // Declared before store and therefore destroyed after it, so the texts handed over in SetUp
    // outlive the store.
    std::vector<std::unique_ptr<Platform::TextAsset>> texts;
    MapStore store;
};

}  // namespace

TEST_F(ShippedLevels, AtLeastAHundredNamedInLevelOrder) {
    ASSERT_GE(texts.size(), 100u);
    EXPECT_EQ(store.MapCount(), static_cast<int>(texts.size()));
    ExpectNamedInOrder(texts, "level");
}

TEST_F(ShippedLevels, LinesEndInCarriageReturnLineFeedAndNothingTrails) { ExpectCrLfLines(texts); }

TEST_F(ShippedLevels, EveryLevelReadsWithDefinedKindsInsideTheBoard) {
    std::string error;
    const std::optional<std::set<int>> kinds = BrickVolley::ReadBlockKinds(kAssets / "config" / "blocks.json", &error);
    ASSERT_TRUE(kinds) << error;
    const std::set<int> requireClear = RequireClearKinds();
    // With no such kind the tally below would be zero for each level; stopping here gives one
    // clear failure instead.
    ASSERT_FALSE(requireClear.empty());
    for (int level = 0; level < store.MapCount(); ++level) {
        const MapReadResult result = store.GetMapData(level);
        // Ends the test at the first level that does not read, as there are no blocks to look at;
        // the EXPECT checks further down let the loop go on.
        ASSERT_FALSE(result.Failed()) << texts[level]->Name() << ": " << result.Error();
        ASSERT_TRUE(result.HasMap());
        int toClear = 0;
        for (const BlockData& block : result.Map()->blockData) {
            EXPECT_TRUE(kinds->contains(block.type)) << texts[level]->Name() << " " << block.ToString();
            EXPECT_GE(block.positionX, 0);
            EXPECT_LT(block.positionX, kColumns) << texts[level]->Name();
            // The row has a lower bound but no upper one, so a level may be of any height, unlike
            // the boards below, which are held to ReachRows.
            EXPECT_GE(block.positionY, 0);
            EXPECT_GE(block.health, 1) << texts[level]->Name() << " " << block.ToString();
            if (requireClear.contains(block.type)) ++toClear;
        }
        EXPECT_GT(toClear, 0) << texts[level]->Name() << " has nothing to clear";
        EXPECT_GT(result.Map()->MaxScore(), 0) << texts[level]->Name() << " has no score target";
    }
}

TEST_F(ShippedLevels, EveryLevelHasItsStartBalls) {
    const nlohmann::json config = ReadJson(kAssets / "config" / "start_balls.json");
    // Must come before the lookup, because indexing a const JSON object requires that the key
    // exists.
    ASSERT_TRUE(config.contains("ballCountByLevel"));
    const nlohmann::json& balls = config["ballCountByLevel"];
    ASSERT_TRUE(balls.is_array());
    EXPECT_EQ(balls.size(), texts.size());
    for (const nlohmann::json& count : balls) {
        // Guards the conversion below: get<int> would quietly cut a value such as 2.5 down to 2.
        ASSERT_TRUE(count.is_number_integer());
        EXPECT_GE(count.get<int>(), 1);
    }
}

TEST_F(ShippedLevels, FirstLevelsAreShortAndGentle) {
    for (int level = 0; level < 5; ++level) {
        const MapReadResult result = store.GetMapData(level);
        ASSERT_TRUE(result.HasMap());
        int rows = 0;
        int maxHealth = 0;
        for (const BlockData& block : result.Map()->blockData) {
            // Rows count from 0 at the bottom, so a block at positionY 5 makes six rows, the most
            // allowed here. Empty rows beneath it are counted too.
            rows = std::max(rows, block.positionY + 1);
            maxHealth = std::max(maxHealth, block.health);
        }
        EXPECT_LE(rows, 6) << texts[level]->Name();
        EXPECT_LE(maxHealth, 5) << texts[level]->Name();
    }
}

TEST(BlockKinds, KindZeroIsEmptyAndKindsAreUnique) {
    std::string error;
    const std::optional<std::set<int>> kinds = BrickVolley::ReadBlockKinds(kAssets / "config" / "blocks.json", &error);
    ASSERT_TRUE(kinds) << error;
    // The map reader makes no block from kind 0, so it must not be among the kinds a block may
    // have, though the file still describes one entry with the role "empty".
    EXPECT_FALSE(kinds->contains(0));
    std::map<std::string, int> roles;
    const nlohmann::json config = ReadJson(kAssets / "config" / "blocks.json");
    for (const nlohmann::json& entry : config["kinds"])
        ++roles[entry.value("role", std::string())];
    // Indexing the map creates a zero for a role that never appeared, so a missing role shows up
    // as a wrong count.
    EXPECT_EQ(roles["empty"], 1);
    EXPECT_GE(roles["number"], 2);
    EXPECT_GE(roles["item"], 7);
}

namespace {

class ShippedBoards : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto loaded = Platform::LoadTextAssets(kAssets / "levels_ball100", ".txt", &error);
        ASSERT_TRUE(loaded) << error;
        texts = std::move(*loaded);
        store.SetMapFiles(texts);
    }

    // Rows of blocks a hundred-ball shot can reach and the player can see: those between the free
    // rows of a new game and the top wall, less the one under the wall, which the top line hides.
    static int ReachRows() {
        const nlohmann::json field = ReadJson(kAssets / "config" / "field.json");
        // For example, 14 visible rows with a bottom space of 4 would leave 14 - 4 - 1 = 9.
        // Without visibleRows the result falls below zero, which the caller's check for a positive
        // reach catches.
        return field.value("visibleRows", 0) - field.value("defaultBottomSpace", 0) - 1;
    }

    std::vector<std::unique_ptr<Platform::TextAsset>> texts;
    MapStore store;
};

}  // namespace

TEST_F(ShippedBoards, AboutTwoDozenNamedInBoardOrder) {
    EXPECT_GE(texts.size(), 20u);
    EXPECT_EQ(store.MapCount(), static_cast<int>(texts.size()));
    ExpectNamedInOrder(texts, "board");
}

TEST_F(ShippedBoards, LinesEndInCarriageReturnLineFeedAndNothingTrails) { ExpectCrLfLines(texts); }

TEST_F(ShippedBoards, EveryBoardReadsWithDefinedKindsWithinTheRowsInSight) {
    std::string error;
    const std::optional<std::set<int>> kinds = BrickVolley::ReadBlockKinds(kAssets / "config" / "blocks.json", &error);
    ASSERT_TRUE(kinds) << error;
    const std::set<int> requireClear = RequireClearKinds();
    const int reach = ReachRows();
    ASSERT_GT(reach, 0);
    for (int board = 0; board < store.MapCount(); ++board) {
        const std::string& name = texts[board]->Name();
        const MapReadResult result = store.MapAt(board);
        ASSERT_FALSE(result.Failed()) << name << ": " << result.Error();
        ASSERT_TRUE(result.HasMap()) << name;
        // Starting values that any real row replaces. If no block has to be cleared they stay
        // crossed, lowest above highest, which is how the check after the loop recognises such a
        // board.
        int lowest = INT32_MAX, highest = INT32_MIN;
        for (const BlockData& block : result.Map()->blockData) {
            EXPECT_TRUE(kinds->contains(block.type)) << name << " " << block.ToString();
            EXPECT_GE(block.positionX, 0) << name;
            EXPECT_LT(block.positionX, kColumns) << name;
            EXPECT_GE(block.positionY, 0) << name;
            EXPECT_GE(block.health, 1) << name << " " << block.ToString();
            // Blocks that need no clearing, such as items, are left out of the span and may lie
            // beyond it.
            if (!requireClear.contains(block.type)) continue;
            lowest = std::min(lowest, block.positionY);
            highest = std::max(highest, block.positionY);
        }
        // Has to stop the test before the subtraction below, which would overflow on the untouched
        // starting values.
        ASSERT_LE(lowest, highest) << name << " has nothing to clear";
        // Both ends count: rows 2 to 9 make 9 - 2 + 1 = 8. Empty rows under the lowest block to
        // clear do not, so the height of the span matters and not where it starts.
        EXPECT_LE(highest - lowest + 1, reach) << name << " has blocks out of sight or reach";
        EXPECT_GT(result.Map()->MaxScore(), 0) << name << " has no score target";
    }
}

TEST(GameMapStores, EachModeTakesItsOwnStoreAndABoardByIndexIsAlwaysThatBoard) {
    BrickVolley::GameAssets assets{BrickVolley::GameAssets::DefaultFolder()};
    using Tolvaris::GameComponents::MapGenerator::GameMode;
    // Compares addresses, so a mode must hand out the very same store object and not an equal one.
    ASSERT_EQ(assets.MapsFor(GameMode::Normal), &assets.Maps());
    ASSERT_EQ(assets.MapsFor(GameMode::Ball100), &assets.Ball100Maps());
    EXPECT_EQ(assets.MapsFor(GameMode::Classic), nullptr);
    EXPECT_FALSE(assets.Maps().shuffleLevel);
    EXPECT_FALSE(assets.Ball100Maps().shuffleLevel) << "the hundred-ball scene deals its boards itself";
    EXPECT_GE(assets.Maps().MapCount(), 100);
    EXPECT_GE(assets.Ball100Maps().MapCount(), 20);

    // Unshuffled, a board asked for by index is that board every time, so a retry replays it.
    for (int board : {0, 7, assets.Ball100Maps().MapCount() - 1}) {
        const MapReadResult first = assets.Ball100Maps().GetMapData(board);
        const MapReadResult again = assets.Ball100Maps().GetMapData(board);
        // Both results are checked before Map() is dereferenced below.
        ASSERT_TRUE(first.HasMap() && again.HasMap());
        EXPECT_EQ(first.Map()->blockData, assets.Ball100Maps().MapAt(board).Map()->blockData);
        EXPECT_EQ(first.Map()->blockData, again.Map()->blockData);
    }
}
