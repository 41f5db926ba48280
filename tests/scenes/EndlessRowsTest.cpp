// Endless rows on the real classic scene: the first board, the rows' make-up, a restored game.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "platform/core/Log.h"
#include "scenes/HeadlessGame.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Tolvaris::GameComponents::MapGenerator::GameMode;
using Tolvaris::GameComponents::MapStore::BlockData;

namespace {

// Tests how endless rows are made, on a headless classic game built from the shipped assets. Each
// test starts a new game in its own data folder, then looks at the blocks the generator has placed
// or at rows asked straight from the process. The safe distance s links the tests: a new board
// holds rows 1 to s - 1, and rows from s on come from play.
constexpr int kAddBall = 3;

struct Endless : ::testing::Test {
    void SetUp() override {
        Platform::Log::SetEnabled(false);
        HeadlessGame::Options options;
        options.mode = GameMode::Classic;
        options.dataFolder = data.Path();
        game = std::make_unique<HeadlessGame>(assets, options);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
    }
    void TearDown() override {
        // The game goes first, since it uses the assets, and logging is turned on again for later
        // tests.
        game.reset();
        Platform::Log::SetEnabled(true);
    }
    Tolvaris::GameComponents::MapGenerator::MapGenerator& Generator() { return *game->Scene().field.mapGenerator; }
    Tolvaris::GameComponents::MapGenerator::ClassicGenerateProcess& Process() { return assets.EndlessProcess(); }
    // The role comes from the block config; a kind that is not listed there counts as no item.
    bool IsItem(int kind) {
        for (const BlockKind& k : assets.Blocks().Kinds())
            if (k.kind == kind) return k.role == "item";
        return false;
    }
    // Kinds per row of the blocks on the board.
    std::map<int, std::vector<int>> Rows() {
        std::map<int, std::vector<int>> rows;
        for (auto* block : Generator().ActiveBlocks()) rows[block->GridPosition().y].push_back(block->BlockType());
        return rows;
    }

    TestSupport::TempFolder data;
    GameAssets assets{GameAssets::DefaultFolder()};
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(Endless, AFreshBoardPlacesRowsOneToBelowTheSafeDistanceAtOnce) {
    const int s = Generator().SafeDistanceWithBottomToGenerateBlock();
    const auto rows = Rows();
    // With s - 1 different rows, the lowest 1 and the highest s - 1, there can be no gap between
    // them.
    ASSERT_EQ(static_cast<int>(rows.size()), s - 1);
    EXPECT_EQ(rows.begin()->first, 1);
    EXPECT_EQ(rows.rbegin()->first, s - 1);
    EXPECT_TRUE(Generator().ListBlockWaitToGenerate().empty());
    for (const auto& [row, kinds] : rows) {
        // The add-ball is an item too, so it is counted apart: each row has exactly one, with at
        // most one other item, and none of those in rows 1 to 4.
        int addBalls = 0, otherItems = 0;
        for (int kind : kinds) {
            if (kind == kAddBall) ++addBalls;
            else if (IsItem(kind)) ++otherItems;
        }
        EXPECT_EQ(addBalls, 1) << "row " << row;
        EXPECT_LE(otherItems, 1) << "row " << row;
        if (row <= 4) {
            EXPECT_EQ(otherItems, 0) << "row " << row;
        }
    }
}

TEST_F(Endless, RowsGrowWithTheirNumber) {
    struct Case {
        int row;
        int fewest;
        int most;
    };
    // The numbers are the fewest and most blocks in a row: 4 up to row 12, then a widening range
    // that reaches 4 to 8 by row 22 and is the same at row 60.
    for (const Case& c : {Case{1, 4, 4}, Case{7, 4, 4}, Case{12, 4, 4}, Case{13, 4, 5}, Case{19, 4, 7}, Case{22, 4, 8},
                          Case{60, 4, 8}}) {
        std::set<int> counts;
        // The size is drawn at random, so the row is made 200 times to let each size in the range
        // turn up.
        for (int draw = 0; draw < 200; ++draw) {
            std::vector<BlockData> row;
            ASSERT_TRUE(Process().MakeRow(c.row, row));
            counts.insert(static_cast<int>(row.size()));
            std::set<int> columns;
            for (const BlockData& block : row) {
                EXPECT_EQ(block.positionY, c.row);
                columns.insert(block.positionX);
                if (block.type != kAddBall && !IsItem(block.type)) {
                    // Health is the row's number or twice it: 7 or 14 in row 7.
                    EXPECT_TRUE(block.health == c.row || block.health == 2 * c.row) << block.health;
                }
            }
            EXPECT_EQ(columns.size(), row.size()) << "one block per column";
        }
        EXPECT_EQ(*counts.begin(), c.fewest) << "row " << c.row;
        EXPECT_EQ(*counts.rbegin(), c.most) << "row " << c.row;
        // The number of different sizes shows that none between the ends was missed: for row 19, 7
        // - 4 + 1 = 4 sizes.
        EXPECT_EQ(static_cast<int>(counts.size()), c.most - c.fewest + 1) << "row " << c.row;
    }
}

TEST_F(Endless, ARestoredGameWaitsWithItsBlocksAndMeasuresFromThem) {
    // Play until the board holds rows beyond the first batch.
    const int s = Generator().SafeDistanceWithBottomToGenerateBlock();
    std::shared_ptr<Tolvaris::GameComponents::GameStageDataObject::GameStageData> snapshot;
    int highest = 0;
    for (int turn = 0; turn < 30 && highest < s; ++turn) {
        ASSERT_EQ(game->Outcome(), GameOutcome::Running);
        // Shots alternate between the two sides. The loop ends once a block stands in row s or
        // higher, with 30 turns as the limit.
        game->PlayTurn(turn % 2 ? 0.2f : 0.8f);
        snapshot = game->Scene().gameView->GetGameStageData();
        highest = 0;
        for (const BlockData& block : snapshot->mapData) highest = std::max(highest, block.positionY);
    }
    ASSERT_GE(highest, s);

    game->Scene().gameView->LoadSavedGame(*snapshot);
    // After loading, the process must continue from the highest saved row and not from the rows of
    // a new board.
    EXPECT_EQ(Process().LastMaxY(), highest);
    EXPECT_EQ(Process().LastMinY(), 0);
    // Saved blocks may be on the board or waiting to be generated, so the two are added before
    // comparing with the snapshot.
    size_t onBoard = Generator().ActiveBlocks().size() + Generator().ListBlockWaitToGenerate().size();
    EXPECT_EQ(onBoard, snapshot->mapData.size()) << "no row is added above the saved ones yet";
}

TEST_F(Endless, MissingTemplatesMakeNoRowAndSaySo) {
    auto& process = Process();
    // The process belongs to this test's own assets, so the cleared template does not reach
    // another test.
    process.addBallItemView = nullptr;
    // SetUp turned logging off; the capture needs it on to see the error.
    Platform::Log::SetEnabled(true);
    Platform::LogCapture capture;
    std::vector<BlockData> row;
    EXPECT_FALSE(process.MakeRow(3, row));
    EXPECT_TRUE(row.empty());
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "ClassicGenerateProcess has no addBallItemView; endless row 3 is not made"));
}

}  // namespace
