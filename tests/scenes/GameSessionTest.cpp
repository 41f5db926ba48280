// The game session on the real play scenes: start balls, aiming, the turn's end, the special
// actions, snapshots, score and best score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "board/BlockNumberHelper.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "scenes/HeadlessGame.h"
#include "support/TestWorld.h"

using namespace BrickVolley;
using Tolvaris::GameComponents::MapGenerator::BlockView;
using Tolvaris::GameComponents::MapGenerator::GameMode;
using Tolvaris::GameComponents::MapStore::BlockData;
using Tolvaris::GameComponents::MapStore::MapData;
using ControlMode = Tolvaris::GameComponents::GameView::GameView::ControlMode;
using Platform::Vector2;

namespace {

// Third member of a BlockData as these tests write it: {4, 6, kSquare, 50} is a block in column 4,
// row 6, with health 50.
constexpr int kSquare = 1;
constexpr int kAddBall = 3;

// Each test calls Open for a running game of one mode, usually Restart to swap in a small
// hand-made board, and then drives the game through PlayTurn, TriggerShoot or scripted pointer
// input. The accessors look everything up through game, so none of them may be called before Open
// has made one.
struct Session : ::testing::Test {
    void SetUp() override { Platform::Log::SetEnabled(false); }
    void TearDown() override {
        // The game goes while logging is still off, so what it logs on the way out stays out of
        // the test output.
        game.reset();
        Platform::Log::SetEnabled(true);
    }

    void Open(GameMode mode, int levelIndex = 0) {
        HeadlessGame::Options options;
        options.mode = mode;
        options.levelIndex = levelIndex;
        options.dataFolder = data.Path();
        // The old game is destroyed before the next one is built; the assignment alone would
        // construct the new game while the old one still lived on the same assets and data folder.
        game.reset();
        game = std::make_unique<HeadlessGame>(assets, options);
        std::string error;
        // ASSERT_TRUE returns from the function it stands in, which is why Open has to return
        // void.
        ASSERT_TRUE(game->Start(error)) << error;
    }
    // A new game of the open mode on these blocks, ready to shoot.
    void Restart(const std::vector<BlockData>& blocks, int levelIndex = 0) {
        MapData map;
        map.blockData = blocks;
        View().StartGame(&map, levelIndex);
        game->Step();
    }
    Tolvaris::GameComponents::GameView::GameView& View() { return *game->Scene().gameView; }
    Tolvaris::GameComponents::CanonView::CanonView& Canon() { return *game->Scene().field.canonView; }
    std::vector<BlockView*> Blocks() { return game->Scene().field.mapGenerator->ActiveBlocks(); }
    // Searches the active blocks only, so null means that the cell is empty or that its block is
    // still waiting to be generated.
    BlockView* BlockAt(int x, int y) {
        for (BlockView* b : Blocks())
            if (b->GridPosition() == Platform::Vector2Int{x, y}) return b;
        return nullptr;
    }
    int Score() { return game->Score(); }
    // Where a world point shows on the headless screen.
    Vector2 Screen(Vector2 world) { return game->Scene().camera->WorldToScreenPoint({world.x, world.y, 0}); }
    // A point along the aim from the shoot point, degrees from straight up (positive to the left).
    Vector2 AimPoint(float degrees, float distance = 3) {
        // 0 degrees gives the direction (0, 1) and 90 gives (-1, 0). At 30 degrees and distance 3
        // the point lies about 1.5 left of the shoot point and 2.6 above it; past 90 it falls
        // below the shoot point.
        const float a = degrees * Platform::Mathf::kDeg2Rad;
        return Canon().ShootPoint() + Vector2{-std::sin(a), std::cos(a)} * distance;
    }

    TestSupport::TempFolder data;
    GameAssets assets{GameAssets::DefaultFolder()};
    // Declared last, so it is destroyed before the assets and the data folder that it was built
    // on.
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(Session, EachModeStartsWithItsBalls) {
    const std::vector<int>& table = assets.StartBalls().ballCountByLevel;
    // A mode record without a start count becomes -1 and fails the assertion below, instead of
    // being compared as if it were a real count.
    const int endless = assets.ModeRecord(GameMode::Classic)->startBalls.value_or(-1);
    ASSERT_GT(endless, 1) << "the endless mode starts with a volley, not a single ball";
    struct Case {
        GameMode mode;
        int level;
        int balls;
    };
    // The expected counts come from the shipped tables, so rebalancing the game does not break the
    // test. Level indices count from 0, and at() throws if the table has fewer than ten entries.
    for (const Case& c : {Case{GameMode::Normal, 0, table.at(0)}, Case{GameMode::Normal, 9, table.at(9)},
                          Case{GameMode::Classic, 0, endless}, Case{GameMode::Ball100, 0, 100}}) {
        Open(c.mode, c.level);
        EXPECT_EQ(game->Balls(), c.balls) << "mode " << static_cast<int>(c.mode) << " level " << c.level;
    }
}

TEST_F(Session, TheInterfaceAimSpansTheArcAndAGameWithoutAMapHasMaxScoreOne) {
    Open(GameMode::Classic);
    const float maxAngle = View().maxAngle;
    // Sine and cosine of the widest aim give the two ends of the arc: (-s, c) on the left and (s,
    // c) on the right.
    const float s = std::sin(maxAngle * Platform::Mathf::kDeg2Rad), c = std::cos(maxAngle * Platform::Mathf::kDeg2Rad);
    struct Case {
        float percent;
        Vector2 direction;
    };
    // Percent runs from the left end at 0 through straight up at 0.5 to the right end at 1. The -3
    // case expects the same direction as 0, so a value below the range is clamped.
    for (const Case& k : {Case{0, {-s, c}}, Case{0.5f, {0, 1}}, Case{1, {s, c}}, Case{-3, {-s, c}}}) {
        View().SetUiCastAnglePercent(k.percent);
        EXPECT_NEAR(View().RayCastDirection().x, k.direction.x, 1e-5f) << k.percent;
        EXPECT_NEAR(View().RayCastDirection().y, k.direction.y, 1e-5f) << k.percent;
    }
    EXPECT_EQ(assets.Game().maxScore->Value(), 1);
}

TEST_F(Session, APointerReleaseFiresBelowOneHundredDegreesOnlyAlongTheClampedAim) {
    Open(GameMode::Normal);
    Platform::ScriptedInput input;
    game->AddInputSource(input);
    Restart({{4, 6, kSquare, 50}});
    const int balls = game->Balls();

    // Past 100 degrees to the left: nothing fires and the aim line goes.
    const uint64_t now = Platform::Time::FrameCount();
    uint64_t release = 0;
    // The drag starts at 30 degrees, a valid aim, and ends at 101, so it is the angle at the
    // release that decides. Drag reports the frame of that release through its last argument.
    input.Drag(now + 1, Screen(AimPoint(30)), Screen(AimPoint(101)), 4, &release);
    // Stops one frame short of the release, while the pointer is still held, to show that the drag
    // really was aiming before the release cancels it.
    game->Step(static_cast<int>(release - now) - 1);
    EXPECT_EQ(View().CurrentControlMode, ControlMode::MouseInGame);
    game->Step(3);
    EXPECT_EQ(View().CurrentControlMode, ControlMode::None);
    EXPECT_FALSE(Canon().Shooting());
    EXPECT_EQ(Canon().ActiveBallCount(), 0);
    EXPECT_EQ(game->Balls(), balls);

    // 99 degrees: the balls leave along maxAngle to that side.
    input.Drag(Platform::Time::FrameCount() + 1, Screen(AimPoint(30)), Screen(AimPoint(99)), 4, &release);
    // Stops on the first frame with a ball in play. The bound of 30 frames turns a shot that never
    // starts into a failed assertion instead of an endless loop.
    for (int i = 0; i < 30 && Canon().ActiveBallCount() == 0; ++i) game->Step();
    ASSERT_GT(Canon().ActiveBallCount(), 0);
    const Vector2 expected = View().RayCastDirectionClamped();
    const float a = View().maxAngle * Platform::Mathf::kDeg2Rad;
    // The negative x is the left side, where AimPoint puts positive degrees.
    EXPECT_NEAR(expected.x, -std::sin(a), 1e-4f);
    EXPECT_NEAR(expected.y, std::cos(a), 1e-4f);
}

TEST_F(Session, APressOnTheInterfaceOrDuringAShotDoesNotAim) {
    Open(GameMode::Normal);
    Platform::ScriptedInput input;
    game->AddInputSource(input);
    Restart({{4, 6, kSquare, 50}});

    // An interface panel over the lower half of the screen.
    Platform::Scene& scene = game->Engine().ActiveScene();
    auto& canvas = Platform::SceneObject::CreateIn(scene, "Canvas");
    canvas.AddComponent<Platform::Canvas>();
    Platform::SceneObject::CreateIn(scene, "EventSystem").AddComponent<Platform::EventSystem>();
    auto& panel = Platform::SceneObject::Create("Panel", &canvas);
    auto& rect = panel.AddComponent<Platform::RectTransform>();
    // With these anchors and no size delta the panel covers the full width and exactly the lower
    // half at any screen size.
    rect.SetAnchors({0, 0}, {1, 0.5f});
    rect.SetSizeDelta({0, 0});
    panel.AddComponent<Platform::Image>();
    game->Step(2);

    // Screen y grows downwards here: on a screen 1000 high, low is at 800, under the panel, and
    // high is at 200, clear of it.
    const Vector2 low{static_cast<float>(Platform::Screen::Width()) / 2, static_cast<float>(Platform::Screen::Height()) * 0.8f};
    const Vector2 high{static_cast<float>(Platform::Screen::Width()) / 2, static_cast<float>(Platform::Screen::Height()) * 0.2f};
    input.PointerDown(Platform::Time::FrameCount() + 1, low);
    game->Step(2);
    EXPECT_EQ(View().CurrentControlMode, ControlMode::None) << "a press on the panel";
    input.PointerUp(Platform::Time::FrameCount() + 1, low);
    game->Step(2);
    // The release that follows an ignored press must be ignored as well, or it would fire a shot
    // nobody aimed.
    EXPECT_FALSE(View().ShootPending());

    // While the balls fly.
    View().SetUiCastAnglePercent(0.5f);
    View().TriggerShoot();
    game->Step(3);
    // After three frames the cannon may still be sending balls or may have sent them all; either
    // state counts as a running shot.
    ASSERT_TRUE(Canon().Shooting() || Canon().Bouncing());
    // This point is outside the panel, so only the running shot can be what refuses the press.
    input.PointerDown(Platform::Time::FrameCount() + 1, high);
    game->Step(2);
    EXPECT_EQ(View().CurrentControlMode, ControlMode::None) << "a press during the shot";
    input.PointerUp(Platform::Time::FrameCount() + 1, high);
    game->Step(2);
    EXPECT_FALSE(View().ShootPending());
}

TEST_F(Session, AHundredBallShotThatClearsTheBoardWinsAndOneThatDoesNotLoses) {
    Open(GameMode::Ball100);
    Restart({{4, 0, kSquare, 3}});
    game->PlayTurn(0.5f);
    EXPECT_EQ(game->Outcome(), GameOutcome::Won);

    Open(GameMode::Ball100);
    // Far more health than a hundred balls take off in one turn, and in the corner column, away
    // from the straight shot.
    Restart({{0, 0, kSquare, 5000}});
    game->PlayTurn(0.5f);
    EXPECT_EQ(game->Outcome(), GameOutcome::Lost);
    EXPECT_EQ(game->Turns(), 1);
}

TEST_F(Session, TheNextShotIsTripledWhenTheFieldDropsMoreThanTwoRows) {
    Open(GameMode::Normal);  // level 1: three balls
    const int balls = game->Balls();
    struct Case {
        int upperRow;  // the block left once the lowest one breaks
        int expected;  // balls for the next shot
    };
    // The lowest block is in row 0, so once it breaks the field drops by upperRow rows. Two rows
    // leave the count at 3; three rows are more than two and give 3 * 3 = 9.
    for (const Case& c : {Case{2, balls}, Case{3, 3 * balls}}) {
        // The upper block stands in column 0 with health 50, out of the way of the straight shot,
        // so it survives and keeps the game running.
        Restart({{4, 0, kSquare, 1}, {0, c.upperRow, kSquare, 50}});
        game->PlayTurn(0.5f);
        // Without this break there would be no drop, and the case with an unchanged count would
        // pass for the wrong reason.
        ASSERT_EQ(BlockAt(4, 0), nullptr);
        EXPECT_EQ(game->Outcome(), GameOutcome::Running);
        EXPECT_EQ(game->Balls(), c.expected) << "upper row " << c.upperRow;
    }
    // A turn that wins never triples.
    Restart({{4, 0, kSquare, 1}});
    game->PlayTurn(0.5f);
    EXPECT_EQ(game->Outcome(), GameOutcome::Won);
    // The case before ended on the tripled count, so this also shows that a new game goes back to
    // the level's own number.
    EXPECT_EQ(game->Balls(), balls);
}

TEST_F(Session, AttackAllBlocksWeakensByAQuarterAndNeverBreaks) {
    Open(GameMode::Normal);
    // Three quarters of the health, rounded to the nearest whole number with halves going to the
    // even one: 3 gives 2.25 and so 2, 6 gives 4.5 and so 4, 10 gives 7.5 and so 8. Health 1 gives
    // 0.75, which rounds back to 1, so a block never reaches 0.
    const std::vector<std::pair<int, int>> healthBeforeAfter = {{1, 1}, {2, 2}, {3, 2}, {6, 4}, {10, 8}, {14, 10}};
    std::vector<BlockData> blocks;
    // The index doubles as the column, so the block for each pair can be found again at (i, 0)
    // after the attack.
    for (size_t i = 0; i < healthBeforeAfter.size(); ++i)
        blocks.push_back({static_cast<int>(i), 0, kSquare, healthBeforeAfter[i].first});
    Restart(blocks);
    View().AttackAllBlocks();
    for (size_t i = 0; i < healthBeforeAfter.size(); ++i) {
        BlockView* block = BlockAt(static_cast<int>(i), 0);
        ASSERT_NE(block, nullptr) << "health " << healthBeforeAfter[i].first;
        EXPECT_EQ(block->Health(), healthBeforeAfter[i].second) << "health " << healthBeforeAfter[i].first;
    }
}

TEST_F(Session, ClearingThreeRowsRemovesItemsTooAndScoresAsBreaks) {
    Open(GameMode::Normal);
    // Row 0 is empty and rows 1 to 3 are the ones that go, so the three rows count from the lowest
    // block, not from row 0. The block in row 4 is the first one spared.
    Restart({{0, 1, kSquare, 40}, {1, 2, kAddBall, 1}, {2, 3, kSquare, 7}, {3, 4, kSquare, 9}});
    View().Clear3RowsAndContinue();
    EXPECT_EQ(Blocks().size(), 1u);
    // The survivor is still found at row 4: clearing the rows below does not renumber its grid
    // position.
    EXPECT_NE(BlockAt(3, 4), nullptr);
    const ScoreConfig& score = assets.Score();
    // Each further break in a turn is worth one bonusStep more than the last: start, start + step,
    // start + 2 * step. With 10 and 5 that would be 10 + 15 + 20 = 45. The add-ball item counts as
    // one of the three.
    EXPECT_EQ(Score(), 3 * score.startScore + 3 * score.bonusStep);  // three breaks in one turn
    EXPECT_EQ(game->Outcome(), GameOutcome::Running);
    game->PlayTurn(0.5f);  // the game goes on
    EXPECT_EQ(game->Turns(), 1);
}

TEST_F(Session, AContinueThatClearsTheBoardWinsAtOnce) {
    Open(GameMode::Normal);
    Restart({{0, 1, kSquare, 40}, {4, 2, kSquare, 7}, {8, 3, kAddBall, 1}});
    View().Clear3RowsAndContinue();
    EXPECT_TRUE(Blocks().empty());
    // No Step comes between the call and this check, so the win has to be declared inside
    // Clear3RowsAndContinue itself.
    EXPECT_EQ(game->Outcome(), GameOutcome::Won);
}

TEST_F(Session, EveryTurnStartsItsComboAgain) {
    Open(GameMode::Normal);
    const ScoreConfig& score = assets.Score();
    // Three balls straight up: each breaks the lowest block of the column.
    Restart({{4, 0, kSquare, 1}, {4, 1, kSquare, 1}, {4, 2, kSquare, 1}, {0, 6, kSquare, 99}});
    game->PlayTurn(0.5f);
    EXPECT_EQ(Score(), 3 * score.startScore + 3 * score.bonusStep);

    // One ball a turn, each breaking the lowest block of the column.
    Restart({{4, 0, kSquare, 1}, {4, 1, kSquare, 1}, {0, 6, kSquare, 99}});
    // Has to follow Restart, since starting a game sets the level's own ball count. The block of
    // 99 in column 0 keeps the game from being won when the column is empty.
    Canon().Setup(1);
    game->PlayTurn(0.5f);
    EXPECT_EQ(Score(), score.startScore);
    game->PlayTurn(0.5f);
    // A combo carried over from the first turn would make the second break worth startScore +
    // bonusStep.
    EXPECT_EQ(Score(), 2 * score.startScore) << "the second turn's first break is worth startScore again";
}

TEST_F(Session, TheBestScoreFollowsTheEndlessScoreAndNeverFalls) {
    Open(GameMode::Classic);
    auto* best = assets.Game().bestScore;
    best->SetValue(0);
    Restart({{4, 0, kSquare, 1}, {4, 1, kSquare, 1}});
    // Taken before the shot, so loading it later lowers the score and puts the best score to the
    // test.
    const auto snapshot = View().GetGameStageData();
    game->PlayTurn(0.5f);
    const int reached = Score();
    // With a score of 0 the comparisons below would hold even if the best score were never
    // updated.
    ASSERT_GT(reached, 0);
    EXPECT_EQ(best->Value(), reached);
    View().LoadSavedGame(*snapshot);  // back to a score of 0
    game->Step();
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(best->Value(), reached);
    Restart({});
    EXPECT_EQ(best->Value(), reached);
}

TEST_F(Session, TimeBackInTheMiddleOfATurnRebuildsItsStart) {
    Open(GameMode::Normal, 9);
    const int balls = game->Balls();
    const std::vector<BlockView*> before = Blocks();
    // Positions and health are copied out as values, because the block objects of the interrupted
    // turn need not be the ones on the field after the rebuild.
    std::vector<std::pair<Platform::Vector2Int, int>> start;
    for (BlockView* b : before) start.push_back({b->GridPosition(), b->Health()});
    // Counting begins after Open, so the single start expected below is the one raised by the time
    // back.
    int starts = 0;
    const auto started = View().SubscribeOnGameStart([&] { ++starts; });

    View().SetUiCastAnglePercent(0.45f);
    View().TriggerShoot();
    // Runs until the first break, so there is a changed board and a score to undo, for 600 frames
    // at most.
    for (int i = 0; i < 600 && Score() == 0; ++i) game->Step();
    ASSERT_GT(Score(), 0) << "the shot broke something";
    ASSERT_TRUE(Canon().Bouncing());
    EXPECT_TRUE(View().CanTimeBack()) << "the turn's start, even in the first turn";
    View().TimeBackToLastShoot();
    EXPECT_FALSE(View().CanTimeBack()) << "nothing left to take back";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Canon().ActiveBallCount(), 0);
    EXPECT_FALSE(Canon().Shooting());
    EXPECT_EQ(game->Balls(), balls);
    EXPECT_EQ(Score(), 0);
    std::vector<std::pair<Platform::Vector2Int, int>> after;
    for (BlockView* b : Blocks()) after.push_back({b->GridPosition(), b->Health()});
    // The rebuilt list may come in another order, so both lists are sorted by row and then column
    // before they are compared. Health is left out of the order and checked by the comparison
    // itself.
    auto byPlace = [](const auto& a, const auto& b) {
        return std::tie(a.first.y, a.first.x) < std::tie(b.first.y, b.first.x);
    };
    std::sort(start.begin(), start.end(), byPlace);
    std::sort(after.begin(), after.end(), byPlace);
    EXPECT_EQ(after, start);
    game->PlayTurn(0.5f);  // and the game plays on
    // The shot that was taken back does not count as a turn; only the one played after it does.
    EXPECT_EQ(game->Turns(), 1);
}

// Where the game stands: score, balls, blocks with their health, free rows.
struct Position {
    int score = 0;
    int balls = 0;
    int bottomSpace = 0;
    // Column, row and health of each block.
    std::vector<std::tuple<int, int, int>> blocks;
    // Compares all four members; C++20 derives the != that ASSERT_NE uses from it.
    bool operator==(const Position&) const = default;
};

TEST_F(Session, TimeBackGoesToTheShotBeforeBetweenShotsAndToTheTurnsStartDuringATurnOnce) {
    Open(GameMode::Normal, 9);
    auto now = [this] {
        Position p{Score(), Canon().BallCountRemain(), game->BottomSpace(), {}};
        for (BlockView* b : Blocks()) p.blocks.emplace_back(b->GridPosition().x, b->GridPosition().y, b->Health());
        // Sorted so that two equal boards compare equal whatever order the generator lists their
        // blocks in.
        std::sort(p.blocks.begin(), p.blocks.end());
        return p;
    };
    EXPECT_FALSE(View().CanTimeBack()) << "the first turn has nothing to take back";
    const Position first = now();
    game->PlayTurn(0.45f);
    // A turn that changed nothing would make the undo below look right without doing anything.
    ASSERT_NE(now(), first);
    ASSERT_EQ(game->Outcome(), GameOutcome::Running);

    // Between shots: the position before the last shot, once.
    ASSERT_TRUE(View().CanTimeBack());
    View().TimeBackToLastShoot();
    game->Step();
    EXPECT_EQ(now(), first);
    EXPECT_FALSE(View().CanTimeBack()) << "right after an undo";
    View().TimeBackToLastShoot();
    game->Step();
    EXPECT_EQ(now(), first) << "a second undo changes nothing";

    // During a later turn: that turn's start, not the one before it.
    game->PlayTurn(0.45f);
    ASSERT_EQ(game->Outcome(), GameOutcome::Running);
    // The start of the coming turn, which differs from first because a turn has been played since
    // the undo.
    const Position again = now();
    View().SetUiCastAnglePercent(0.6f);
    View().TriggerShoot();
    // Interrupts the shot as soon as the balls are bouncing, well before the turn can end and
    // become a finished shot.
    for (int i = 0; i < 600 && !Canon().Bouncing(); ++i) game->Step();
    ASSERT_TRUE(Canon().Bouncing());
    ASSERT_TRUE(View().CanTimeBack());
    View().TimeBackToLastShoot();
    game->Step();
    EXPECT_EQ(now(), again);
    EXPECT_FALSE(View().CanTimeBack());
    // A snapshot carries its undo step nested inside it; null here means that loading this save
    // could not bring the used-up step back.
    EXPECT_EQ(View().GetGameStageData()->timeBackStage, nullptr) << "a save now has nothing to take back";

    // A new game forgets the last one's shots.
    game->PlayTurn(0.45f);
    ASSERT_TRUE(View().CanTimeBack());
    Restart({{4, 8, kSquare, 50}});
    EXPECT_FALSE(View().CanTimeBack());
}

TEST_F(Session, ASnapshotListsTheWaitingBlocksAfterTheActiveOnesAndRebuildsBoth) {
    Open(GameMode::Normal);
    std::vector<BlockData> tall;
    // One block per row over 30 rows, with the column cycling through 0 to 8, so row 10 lands in
    // column 1. The board is taller than the field, which leaves the upper rows waiting.
    for (int row = 0; row < 30; ++row) tall.push_back({row % 9, row, kSquare, 5});
    Restart(tall);
    auto& generator = *game->Scene().field.mapGenerator;
    const size_t active = generator.ActiveBlocks().size();
    const size_t waiting = generator.ListBlockWaitToGenerate().size();
    ASSERT_GT(active, 0u);
    ASSERT_GT(waiting, 0u);
    const auto snapshot = View().GetGameStageData();
    ASSERT_EQ(snapshot->mapData.size(), active + waiting);
    // Entry number active is the first waiting block. No two blocks share a row, so every active
    // one must lie strictly below it.
    for (size_t i = 0; i < active; ++i) EXPECT_LT(snapshot->mapData[i].positionY, snapshot->mapData[active].positionY);

    // The turn changes the board first, so the matching counts afterwards come from the load and
    // not from an untouched field.
    game->PlayTurn(0.5f);
    View().LoadSavedGame(*snapshot);
    game->Step();
    EXPECT_EQ(generator.ActiveBlocks().size(), active);
    EXPECT_EQ(generator.ListBlockWaitToGenerate().size(), waiting);
}

TEST_F(Session, ASnapshotWithoutADistanceRestoresTheFieldAtTheStartDistance) {
    // A board without a block that must be cleared reads its distance as the largest int.
    Open(GameMode::Normal);
    Restart({{4, 0, kSquare, 3}});
    auto snapshot = View().GetGameStageData();
    snapshot->bottomSpace = INT32_MAX;
    View().LoadSavedGame(*snapshot);
    // Gives the field 30 frames to reach its place before the distance is read.
    game->Step(30);
    EXPECT_EQ(game->BottomSpace(), View().defaultBottomSpace);
}

}  // namespace
