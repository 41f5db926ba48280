// The map mover on a real board: distances, the glide, placing at once, visibility and hidden rows.
#include <gtest/gtest.h>

#include <limits>

#include "board/MapGenerator.h"
#include "board/MapMover.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"
#include "TestBoard.h"

using namespace Tolvaris::GameComponents::MapGenerator;
using Tolvaris::GameComponents::MapMover::MapMover;
using Tolvaris::GameComponents::MapStore::BlockData;
using Platform::SceneObject;

namespace {

constexpr int kNumber = 1;
constexpr int kItem = 3;

struct MoverFixture : ::testing::Test {
    MoverFixture() {
        config.blockSize = {1, 1};
        board.AddNumberKind("NumberBlock", kNumber);
        board.AddKind("Item", kItem, false);
        bottom = &world.Create("bottom");
        top = &world.Create("top");
        top->GetTransform().SetPosition({0, 100, 0});

        // Built switched off, as a scene builder does, so that enabling sees every field set.
        moverObject = &world.Create("mover");
        moverObject->SetActive(false);
        mover = &moverObject->AddComponent<MapMover>();
        mover->blockViewConfig = &config;
        mover->blockAttributeDefine = &board.define;
        mover->mapGenerator = generator;
        mover->blockStore = store;
        mover->bottom = bottom;
        mover->top = top;
        mover->moveSpeed = 2;
        mover->actionSetRowRemain.Bind([this](int rows) { rowRemain.push_back(rows); });
        generator->mapMover = mover;
    }

    // The mover is enabled on an empty board, as when a play scene opens; the game comes later.
    void EnableOnEmptyBoard() {
        moverObject->SetActive(true);
        world.Step();
    }

    void Place(const std::vector<BlockData>& blocks) { board.Place(blocks); }
    float StoreY() const { return store->GetTransform().Position().y; }
    BlockView* BlockAt(int x, int y) { return board.BlockAt(x, y); }

    std::vector<int> rowRemain;
    TestSupport::TestBoard board;
    TestSupport::TestWorld& world = board.world;
    BlockViewConfig& config = board.config;
    MapGenerator* generator = board.generator;
    SceneObject* store = board.store;
    SceneObject* bottom = nullptr;
    SceneObject* top = nullptr;
    SceneObject* moverObject = nullptr;
    MapMover* mover = nullptr;
};

TEST_F(MoverFixture, WithoutARequireClearBlockATurnStillMovesTheFieldOneRowDown) {
    EnableOnEmptyBoard();
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), std::numeric_limits<int>::max());
    // Items never serve as the anchor: there is no distance to keep...
    Place({{0, 0, kItem, 1}, {4, 2, kItem, 1}});
    store->GetTransform().SetPosition({0, 6, 0});
    EXPECT_EQ(mover->BottomBlockRequireClear(), nullptr);
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), std::numeric_limits<int>::max());
    EXPECT_EQ(mover->GetBlockStorePositionToSetBottomSpace(1), (Platform::Vector3{0, 6, 0}));

    // ...but a turn's move takes the field one row down, so that items leave and endless rows come
    // (a field of items that stood still once stopped an endless game for good).
    Platform::LogCapture log;
    mover->SetTargetBottomSpace(0);
    world.Step(60);
    EXPECT_FALSE(mover->Moving());
    EXPECT_FALSE(mover->NeedUpdateMove());
    EXPECT_FLOAT_EQ(StoreY(), 5);
    EXPECT_EQ(log.Count("Done Move: Target:0; Current:2147483647"), 1u);

    // Enabling again asks for no turn's step: the field stays.
    mover->SetEnabled(false);
    mover->SetEnabled(true);
    world.Step(60);
    EXPECT_FLOAT_EQ(StoreY(), 5);
}

TEST_F(MoverFixture, TheAnchorIsTheLowestRequireClearBlockNotALowerItem) {
    EnableOnEmptyBoard();
    Place({{0, 0, kItem, 1}, {2, 5, kNumber, 3}, {3, 3, kNumber, 3}, {6, 3, kNumber, 3}});
    BlockView* anchor = mover->BottomBlockRequireClear();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GridPosition(), (Platform::Vector2Int{3, 3}));  // the first of the lowest row
}

TEST_F(MoverFixture, DistancesAndOffsetsRoundHalvesToTheEvenNeighbour) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 3}});
    // Bottom line at 0 and h = 1: the anchor's centre at y reads (y - 0.5) rows.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.0f, 0}, {2.0f, 2}, {3.0f, 2}, {4.0f, 4},
                                           {3.4f, 3}, {3.6f, 3}, {-0.5f, -1}, {0.0f, 0}, {-1.0f, -2}};
    for (const auto& [storeY, rows] : cases) {
        store->GetTransform().SetPosition({0, storeY, 0});
        EXPECT_EQ(mover->CurrentSpaceWithBottom(), rows) << "store at " << storeY;
        EXPECT_EQ(mover->OffsetMap(), rows) << "store at " << storeY;
    }
}

TEST_F(MoverFixture, PlacingAtADistanceIsImmediateAndMakesNoMoveRequest) {
    config.blockSize = {1.5f, 0.75f};
    bottom->GetTransform().SetPosition({0, -3.25f, 0});
    top->GetTransform().SetPosition({0, 2, 0});
    EnableOnEmptyBoard();
    Place({{1, 2, kNumber, 3}, {4, 9, kNumber, 3}});
    BlockView* high = BlockAt(4, 9);
    ASSERT_NE(high, nullptr);
    ASSERT_TRUE(high->IsVisible());

    mover->SetCurrentSpaceWithBottom(5);
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), 5);
    EXPECT_EQ(mover->TargetBottomSpace(), 5);
    EXPECT_FALSE(mover->NeedUpdateMove());
    // The anchor's centre is five rows above the centre of the row resting on the bottom line.
    EXPECT_NEAR(BlockAt(1, 2)->WorldPosition().y, -3.25f + 0.375f + 5 * 0.75f, 1e-4);
    // No visibility refresh: the block far above the top line keeps the state it was placed with.
    EXPECT_TRUE(high->IsVisible());

    const float placed = StoreY();
    world.Step(20);
    EXPECT_FALSE(mover->Moving());
    EXPECT_FLOAT_EQ(StoreY(), placed);
}

TEST_F(MoverFixture, GlidesOneRowDownAtMoveSpeedThenLogsTargetAndCurrent) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 3}});
    mover->SetCurrentSpaceWithBottom(3);
    const float start = StoreY();

    Platform::LogCapture log;
    mover->SetTargetBottomSpace(2);
    EXPECT_TRUE(mover->NeedUpdateMove());
    EXPECT_FALSE(mover->Moving());  // the loop picks the request up in the next frame
    world.Step();
    EXPECT_TRUE(mover->Moving());
    EXPECT_FLOAT_EQ(StoreY(), start);  // the first step stands at p0

    // One row (h = 1) at 2 units per second: half a second, linear in game time.
    const float dt = Platform::Time::kDefaultFixedFrameTime;
    for (int frame = 1; frame <= 27; ++frame) {
        world.Step();
        ASSERT_TRUE(mover->Moving()) << frame;
        EXPECT_NEAR(StoreY(), start - frame * dt * 2, 1e-4) << frame;
    }
    world.Step(5);
    EXPECT_FALSE(mover->Moving());
    EXPECT_FLOAT_EQ(StoreY(), start - 1);
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), 2);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Done Move: Target:2; Current:2"));
    EXPECT_EQ(log.Count("Done Move: Target:2; Current:2"), 1u);
}

TEST_F(MoverFixture, AMoveOfLengthZeroEndsInTheFrameItStarts) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 3}});
    mover->SetCurrentSpaceWithBottom(4);
    Platform::LogCapture log;
    rowRemain.clear();
    mover->TriggerUpdateMove();
    world.Step();
    EXPECT_FALSE(mover->Moving());
    EXPECT_FALSE(mover->NeedUpdateMove());
    EXPECT_TRUE(log.Contains("Done Move: Target:4; Current:4"));
    EXPECT_TRUE(rowRemain.empty());  // no visibility refresh on the way
}

TEST_F(MoverFixture, TheGlideStandsStillWhileTheGameIsPaused) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 3}});
    mover->SetCurrentSpaceWithBottom(3);
    mover->SetTargetBottomSpace(1);
    world.Step(5);
    const float paused = StoreY();
    Platform::Time::SetTimeScale(0);
    world.Step(100);
    EXPECT_TRUE(mover->Moving());
    EXPECT_FLOAT_EQ(StoreY(), paused);
    Platform::Time::SetTimeScale(1);
    world.Step(70);
    EXPECT_FALSE(mover->Moving());
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), 1);
}

TEST_F(MoverFixture, DisablingStopsTheMoveWhereItIsAndEnablingMovesToTheTargetAgain) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 3}});
    mover->SetCurrentSpaceWithBottom(4);
    mover->SetTargetBottomSpace(2);
    world.Step(10);
    mover->SetEnabled(false);
    const float stopped = StoreY();
    world.Step(80);
    EXPECT_TRUE(mover->Moving());  // keeps its last value
    EXPECT_FLOAT_EQ(StoreY(), stopped);

    mover->SetEnabled(true);
    world.Step(80);
    EXPECT_FALSE(mover->Moving());
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), 2);
}

TEST_F(MoverFixture, ARequestMadeDuringAMoveIsClearedWithIt) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 3}});
    mover->SetCurrentSpaceWithBottom(3);
    mover->SetTargetBottomSpace(2);
    world.Step(5);
    mover->SetTargetBottomSpace(0);  // read only when a move starts
    world.Step(40);
    EXPECT_FALSE(mover->Moving());
    EXPECT_FALSE(mover->NeedUpdateMove());
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), 2);
}

TEST_F(MoverFixture, ABlockIsShownExactlyWhenItsTopEdgeIsBelowTheTopLine) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 3}, {1, 9, kNumber, 3}});
    BlockView* block = BlockAt(1, 9);  // centre at 9, top edge at 9.5
    ASSERT_NE(block, nullptr);
    const std::pair<float, bool> cases[] = {{9.5f, false}, {9.501f, true}, {9.499f, false}, {20, true}, {0, false}};
    for (const auto& [topY, shown] : cases) {
        top->GetTransform().SetPosition({0, topY, 0});
        mover->OnMapMove();
        EXPECT_EQ(block->IsVisible(), shown) << "top line at " << topY;
    }
}

TEST_F(MoverFixture, HiddenRowsAreCountedOncePerRow) {
    top->GetTransform().SetPosition({0, 10, 0});
    EnableOnEmptyBoard();
    struct Case {
        std::vector<BlockData> blocks;
        int rows;
    };
    const Case cases[] = {
        {{{0, 0, kNumber, 1}, {0, 12, kNumber, 1}, {5, 12, kItem, 1}}, 1},
        {{{0, 0, kNumber, 1}, {0, 12, kNumber, 1}, {3, 14, kNumber, 1}}, 2},
        {{{0, 0, kNumber, 1}, {2, 12, kNumber, 1}, {3, 12, kNumber, 1}, {3, 14, kItem, 1}}, 2},
        {{{0, 0, kNumber, 1}, {0, 9, kNumber, 1}}, 0},
    };
    for (const Case& c : cases) {
        Place(c.blocks);
        rowRemain.clear();
        mover->OnMapMove();
        ASSERT_EQ(rowRemain.size(), 1u);
        EXPECT_EQ(rowRemain.front(), c.rows);
    }
}

TEST_F(MoverFixture, EnablingRefreshesVisibilityOnceAndMovesToTheTarget) {
    top->GetTransform().SetPosition({0, 10, 0});
    Place({{0, 0, kNumber, 1}, {0, 12, kNumber, 1}});
    mover->targetBottomSpace = 1;
    moverObject->SetActive(true);
    // The loop starts first and its move takes its first step at once; then the enable refresh.
    EXPECT_TRUE(mover->Moving());
    EXPECT_EQ(rowRemain, (std::vector<int>{1, 1}));
    EXPECT_FALSE(BlockAt(0, 12)->IsVisible());
    world.Step(60);
    EXPECT_FALSE(mover->Moving());
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), 1);
}

TEST_F(MoverFixture, VisibilityFollowsEachStepOfTheGlide) {
    EnableOnEmptyBoard();
    // A glide of two rows under a top line at 13.005: row 10 crosses it halfway.
    Place({{0, 0, kNumber, 1}, {0, 10, kNumber, 1}, {1, 11, kNumber, 1}});
    mover->SetCurrentSpaceWithBottom(3);  // store at 3.5: top edges of rows 10 and 11 at 14 and 15
    top->GetTransform().SetPosition({0, 13.005f, 0});
    mover->OnMapMove();
    ASSERT_FALSE(BlockAt(0, 10)->IsVisible());
    ASSERT_FALSE(BlockAt(1, 11)->IsVisible());

    mover->SetTargetBottomSpace(1);
    world.Step(40);
    EXPECT_TRUE(mover->Moving());
    EXPECT_TRUE(BlockAt(0, 10)->IsVisible());
    EXPECT_FALSE(BlockAt(1, 11)->IsVisible());
}

TEST_F(MoverFixture, TheFinalPlacementOfAGlideRefreshesNothing) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 1}, {1, 11, kNumber, 1}});
    mover->SetCurrentSpaceWithBottom(3);  // row 11's top edge at 15
    top->GetTransform().SetPosition({0, 14.5f, 0});
    mover->moveSpeed = 100;  // the whole row within one frame: one step at the start, then the end
    rowRemain.clear();
    mover->SetTargetBottomSpace(2);
    world.Step(3);
    ASSERT_FALSE(mover->Moving());
    ASSERT_EQ(mover->CurrentSpaceWithBottom(), 2);
    EXPECT_EQ(rowRemain, (std::vector<int>{1}));  // the refresh of the first step only
    EXPECT_FALSE(BlockAt(1, 11)->IsVisible());     // its top edge is at 14 now
    mover->OnMapMove();
    EXPECT_TRUE(BlockAt(1, 11)->IsVisible());
}

TEST_F(MoverFixture, ABadMoveSpeedPlacesTheFieldAtOnceWithAnError) {
    EnableOnEmptyBoard();
    Place({{0, 0, kNumber, 3}});
    mover->SetCurrentSpaceWithBottom(3);
    mover->moveSpeed = 0;
    Platform::LogCapture log;
    mover->SetTargetBottomSpace(1);
    world.Step();
    EXPECT_FALSE(mover->Moving());
    EXPECT_EQ(mover->CurrentSpaceWithBottom(), 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "MapMover moveSpeed must be above 0; the field is placed at once"));
}

}  // namespace
