// The map generator on a real scene: pooled block views, the level process, hits and breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/BlockNumberHelper.h"
#include "board/MapGenerator.h"
#include "board/SpriteChangeHelper.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"
#include "TestBoard.h"

using namespace Tolvaris::GameComponents::MapGenerator;
using Tolvaris::GameComponents::MapStore::BlockData;
using Platform::Prefab;
using Platform::SceneObject;

namespace {

// The bottom line at a fixed height; the board tests need nothing else of a mover.
class FixedBottom : public Tolvaris::GameComponents::MapMover::IMapMover {
public:
    void TriggerUpdateMove() override {}
    bool Moving() const override { return false; }
    int TargetBottomSpace() const override { return 0; }
    void SetTargetBottomSpace(int) override {}
    int CurrentSpaceWithBottom() const override { return 0; }
    void SetCurrentSpaceWithBottom(int) override {}
    int OffsetMap() const override { return 0; }
    // Backed by a public field so that a test can raise the line after the blocks are placed; the
    // other answers are constant.
    float WorldBottomY() const override { return bottomY; }
    float bottomY = 0;
};

struct BoardFixture : ::testing::Test {
    BoardFixture() {
        // With cells of one unit, grid positions and local positions have the same numbers.
        board.config.blockSize = {1, 1};
        board.AddNumberKind("NumberBlock", 1);
        board.AddKind("Item", 3, false);
        // Claims the same block type as the number block but carries no BlockNumberHelper, so a
        // test can tell which template a block came from.
        twinPrefab = std::make_unique<Prefab>("Twin", [this](SceneObject& root) {
            auto& view = root.AddComponent<BlockView>();
            view.blockType = 1;
            view.blockViewConfig = &board.config;
        });
        // Must come after AddNumberKind, since the order in this list decides which template
        // serves the type.
        board.kinds.blocks.push_back(twinPrefab.get());
        generator->mapMover = &bottom;
    }

    std::set<int> ActiveRows() {
        std::set<int> rows;
        // The set sorts and removes repeats, so begin() is the lowest row and rbegin() the
        // highest. Each call builds a new set, so iterators from two calls must not be mixed.
        for (BlockView* b : generator->ActiveBlocks()) rows.insert(b->GridPosition().y);
        return rows;
    }

    // Declared before board and so destroyed after it, because the board's kinds and generator
    // hold plain pointers to the prefab and to bottom.
    std::unique_ptr<Prefab> twinPrefab;
    FixedBottom bottom;
    TestSupport::TestBoard board{10};
    MapGenerator* generator = board.generator;
    SceneObject* store = board.store;
};

std::vector<BlockData> Rows(int from, int to, int type = 1, int health = 3) {
    std::vector<BlockData> blocks;
    // One block per row in column 0, with both ends included: Rows(0, 20) gives 21 blocks.
    for (int y = from; y <= to; ++y) blocks.push_back({0, y, type, health});
    return blocks;
}

TEST_F(BoardFixture, PlacesRowsUpToTheSafeDistanceAndTheRestWait) {
    const std::vector<BlockData> blocks = Rows(0, 20);
    generator->Generate(&blocks);
    // The base row is 0 and the distance 10, so rows 0 to 10 are placed, which is 11 of them, and
    // the other 10 of the 21 wait.
    EXPECT_EQ(ActiveRows().size(), 11u);
    EXPECT_EQ(*ActiveRows().rbegin(), 10);
    EXPECT_EQ(generator->ListBlockWaitToGenerate().size(), 10u);
    EXPECT_TRUE(generator->HaveBlockWaitToGenerate());

    // Clearing row 0 raises the base row: the next show step places row 11.
    for (BlockView* b : generator->ActiveBlocks())
        if (b->GridPosition().y == 0) b->GetComponent<BlockNumberHelper>()->ChangeHealth(-99);
    generator->UpdateShowBlock();
    EXPECT_EQ(*ActiveRows().begin(), 1);
    EXPECT_EQ(*ActiveRows().rbegin(), 11);
}

TEST_F(BoardFixture, BaseRowIsTheLowestWaitingRowOnAnEmptyBoard) {
    const std::vector<BlockData> blocks = Rows(5, 30);
    generator->Generate(&blocks);
    // With nothing on the board yet the base is row 5, so the limit is 5 + 10 = 15. Counting from
    // row 0 would have stopped at row 10.
    EXPECT_EQ(*ActiveRows().begin(), 5);
    EXPECT_EQ(*ActiveRows().rbegin(), 15);
}

TEST_F(BoardFixture, SortsByRowKeepingInputOrderWithinARowAndPlacesInThatOrder) {
    const std::vector<BlockData> blocks{{4, 12, 1, 1}, {2, 12, 1, 2}, {7, 0, 1, 3}, {1, 12, 1, 4}};
    generator->safeDistanceWithBottomToGenerateBlock = 5;
    // Only the block in row 0 is placed, as row 12 is beyond 0 + 5. The three blocks of row 12
    // wait in input order, columns 4, 2, 1.
    generator->Generate(&blocks);
    ASSERT_EQ(generator->ListBlockWaitToGenerate().size(), 3u);
    EXPECT_EQ(generator->ListBlockWaitToGenerate()[0].positionX, 4);
    EXPECT_EQ(generator->ListBlockWaitToGenerate()[2].positionX, 1);
    // Takes the block's 3 health to 0. The board is then empty, the base row becomes 12, and the
    // next show step can place the whole row.
    generator->ActiveBlocks().front()->GetComponent<BlockNumberHelper>()->ChangeHealth(-3);
    generator->UpdateShowBlock();
    std::vector<int> columns;
    for (BlockView* b : generator->ActiveBlocks()) columns.push_back(b->GridPosition().x);
    EXPECT_EQ(columns, (std::vector<int>{4, 2, 1}));  // the freed view is reused first
}

TEST_F(BoardFixture, KindWithoutTemplateIsLoggedPerBlockAndTheRestPlaced) {
    Platform::LogCapture capture;
    const std::vector<BlockData> blocks{{0, 0, 9, 1}, {1, 0, 1, 1}, {2, 0, 9, 1}};
    generator->Generate(&blocks);
    EXPECT_EQ(capture.Count("Cannot Find Block Template For BlockType:9"), 2u);
    EXPECT_EQ(generator->ActiveBlocks().size(), 1u);
    // The two blocks of the unknown kind are dropped from the waiting list too, so they cannot
    // hold up the rows behind them.
    EXPECT_FALSE(generator->HaveBlockWaitToGenerate());
}

TEST_F(BoardFixture, NoMapGivesAnEmptyBoardAndAFirstTemplateWinsPerKind) {
    // The cast picks the overload, since Generate also accepts a pointer to a vector of blocks and
    // a bare nullptr would fit both.
    generator->Generate(static_cast<const MapData*>(nullptr));
    EXPECT_TRUE(generator->ActiveBlocks().empty());
    EXPECT_FALSE(generator->HaveBlockWaitToGenerate());
    const std::vector<BlockData> one{{3, 2, 1, 5}};
    generator->Generate(&one);
    BlockView* block = generator->ActiveBlocks().at(0);
    EXPECT_NE(block->GetComponent<BlockNumberHelper>(), nullptr);  // the number block, not the twin
    EXPECT_EQ(block->LocalPosition(), (Platform::Vector3{3, 2, 0}));
    EXPECT_EQ(&block->Owner().Root(), &store->Root());
    EXPECT_EQ(block->MaxHealth, 5);
}

TEST_F(BoardFixture, HitsLowerHealthAndTheBreakLeavesTheActiveListBeforeListenersRun) {
    const std::vector<BlockData> one{{0, 0, 1, 1}};
    generator->Generate(&one);
    BlockView* block = generator->ActiveBlocks().at(0);
    std::vector<std::string> shown;
    block->actionSetNumberString.Bind([&](const std::string& t) { shown.push_back(t); });
    int decreases = 0;
    // Starts at a value the list cannot have here, so a listener that never ran would not pass for
    // an empty board.
    size_t activeSeenAtBreak = 99;
    const auto decreased = generator->SubscribeOnBlockDecreaseHealth([&](BlockView&) { ++decreases; });
    const auto exploded = generator->SubscribeOnBlockExplode([&](BlockView& b) {
        EXPECT_EQ(&b, block);
        activeSeenAtBreak = generator->ActiveBlocks().size();
    });
    block->SetHealth(1);
    // Setting the same health and then a higher one must not count as a decrease. It also leaves
    // the block at 2 for the hit below.
    block->SetHealth(2);
    EXPECT_EQ(decreases, 0);
    // 2 - 5 gives -3, and the text shows it as it is, not clamped to 0. One hit raises one
    // decrease however large it is, and the break follows from the same call.
    block->GetComponent<BlockNumberHelper>()->ChangeHealth(-5);
    EXPECT_EQ(decreases, 1);
    EXPECT_EQ(shown.back(), "-3");
    EXPECT_EQ(activeSeenAtBreak, 0u);
    // The view is switched off, not deleted, so the pointer taken before the break can still be
    // read.
    EXPECT_FALSE(block->Owner().ActiveSelf());
}

TEST_F(BoardFixture, LowBlocksWithoutTheRequireClearMarkVanishSilently) {
    const std::vector<BlockData> blocks{{0, 0, 1, 1}, {1, 0, 3, 1}, {2, 3, 3, 1}};
    generator->Generate(&blocks);
    int explosions = 0;
    const auto exploded = generator->SubscribeOnBlockExplode([&](BlockView&) { ++explosions; });
    bottom.bottomY = 0.5f;  // one cell above: row 0 is below the line plus a cell
    generator->HideAllBlockLowerBottom();
    std::vector<int> kinds;
    for (BlockView* b : generator->ActiveBlocks()) kinds.push_back(b->BlockType() * 10 + b->GridPosition().y);
    std::sort(kinds.begin(), kinds.end());
    // Each entry is type times 10 plus row. The number block in row 0 gives 10 and stays because
    // it has the mark; the item in row 3 gives 33 and is above the line. The item in row 0, which
    // would give 30, is gone.
    EXPECT_EQ(kinds, (std::vector<int>{10, 33}));
    EXPECT_EQ(explosions, 0);
}

TEST(SpriteChangeHelper, PicksTheImageStepClamped) {
    TestSupport::TestWorld world;
    auto& helper = world.Create("sprites").AddComponent<SpriteChangeHelper>();
    const Platform::Sprite* images[5] = {};
    for (int i = 0; i < 5; ++i) images[i] = reinterpret_cast<const Platform::Sprite*>(&images[i]);
    helper.sprites.assign(images, images + 5);
    helper.healthEachSprite = 10;
    // The index is health divided by 10, held between 0 and 4: 19 gives 1, 400 would give 40 and
    // is held at 4, and -5 is held at 0.
    const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {40, 4}, {400, 4}, {-5, 0}};
    for (const auto& [health, index] : cases) EXPECT_EQ(helper.GetSprite(health), images[index]) << health;
    const Platform::Sprite* sent = nullptr;
    helper.actionSetSprite.Bind([&](const Platform::Sprite* s) { sent = s; });
    // 25 / 10 rounds down to 2, so the bound action receives the third image.
    helper.UpdateHealth(25);
    EXPECT_EQ(sent, images[2]);
}

}  // namespace
