// Lasers on a real board: which blocks are hit, hidden blocks spared, beams, show events, items.
#include <gtest/gtest.h>

#include <map>

#include "board/BlockItemHelpers.h"
#include "board/BlockNumberHelper.h"
#include "board/IBallView.h"
#include "board/LaserView.h"
#include "board/MapGenerator.h"
#include "board/ShowLaserCaller.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestWorld.h"
#include "TestBoard.h"

using namespace Tolvaris::GameComponents::LaserView;
using Tolvaris::GameComponents::MapGenerator::BlockItemOneTimeHelper;
using Tolvaris::GameComponents::MapGenerator::BlockNumberHelper;
using Tolvaris::GameComponents::MapGenerator::BlockView;
using Tolvaris::GameComponents::MapGenerator::MapGenerator;
using Tolvaris::GameComponents::MapStore::BlockData;
using Platform::Prefab;
using Platform::SceneObject;
using Platform::Vector2Int;

namespace {

// Kind ids as they stand in the third field of BlockData; the fixture registers both before any
// test places a block.
constexpr int kNumber = 1;
constexpr int kLaserItem = 7;

// Just enough of a ball for the item helpers to recognise one on a contact.
class TestBall : public Platform::Component, public Tolvaris::GameComponents::BallView::IBallView {
public:
    // Taken from the transform on each call, so the ball needs no position of its own to keep in
    // step.
    Platform::Vector3 WorldPosition() const override { return GetTransform().Position(); }
};

struct LaserFixture : ::testing::Test {
    LaserFixture() {
        board.AddNumberKind("NumberBlock", kNumber);
        // A pass-through laser item; it takes hits like a number block, so only its missing mark
        // keeps its own laser off it.
        board.AddKind("LaserItem", kLaserItem, false, [this](SceneObject& root, BlockView& view) {
            // itemDirection and itemDamage are copied as this builder runs, so changing them later
            // does not reach an item that is already built.
            root.AddComponent<BlockNumberHelper>().blockView = &view;
            auto& caller = root.AddComponent<ShowLaserCaller>();
            caller.blockView = &view;
            caller.laserInstance = &laserInstance;
            caller.dir = itemDirection;
            caller.health = itemDamage;
            auto& oneTime = root.AddComponent<BlockItemOneTimeHelper>();
            oneTime.blockView = &view;
            // The reference to caller stays good because both components sit on the same root.
            // Firing goes from the helper to the caller and on through laserInstance to the view.
            oneTime.actionDoIt.Bind([&caller] { caller.TriggerShow(); });
        });

        center = &world.Create("center");
        // A horizontal beam takes its x from here and a vertical one its y, which is where the 4
        // and the 6 in the expected beam positions come from.
        center->GetTransform().SetPosition({4, 6, 0});
        laserObject = &world.Create("lasers");
        // Switched off before the view is added, so that it is first enabled further down, with
        // its fields and both show events already set.
        laserObject->SetActive(false);
        laser = &laserObject->AddComponent<LaserView>();
        laser->mapGenerator = generator;
        laser->laserInstance = &laserInstance;
        laser->blockAttributeDefine = &board.define;
        laser->center = center;
        laser->laserHorizontal = Template("H");
        laser->laserVertical = Template("V");
        laser->laserArea = Template("Area");
        laser->onLaserShow.Bind([this] { shows.push_back("small"); });
        laser->onDestroyLaserShow.Bind([this] { shows.push_back("big"); });
        laserObject->SetActive(true);
    }

    // A beam template standing hidden in the scene; its copies carry its name.
    LaserEffectView* Template(const std::string& name) {
        // The vector owns each prefab through a pointer, so a prefab stays at its address when the
        // next template makes the vector grow.
        beamPrefabs.push_back(std::make_unique<Prefab>(name, [](SceneObject& root) {
            root.AddComponent<LaserEffectView>().aliveTime = 0.5f;
        }));
        SceneObject& object = beamPrefabs.back()->Instantiate();
        object.SetActive(false);
        return object.GetComponent<LaserEffectView>();
    }

    void Place(const std::vector<BlockData>& blocks) { board.Place(blocks); }

    // Health by cell of every block on the board.
    std::map<std::pair<int, int>, int> Board() {
        // Keyed by cell, so a broken block is simply absent from the result, and two blocks in one
        // cell would show as one entry.
        std::map<std::pair<int, int>, int> cells;
        for (BlockView* b : generator->ActiveBlocks()) cells[{b->GridPosition().x, b->GridPosition().y}] = b->Health();
        return cells;
    }

    BlockView* BlockAt(int x, int y) { return board.BlockAt(x, y); }

    // The beams on screen: the copies under the laser view, by position.
    std::vector<Platform::Vector3> Beams() const {
        std::vector<Platform::Vector3> positions;
        for (size_t i = 0; i < laserObject->ChildCount(); ++i) {
            const SceneObject& beam = laserObject->Child(i);
            // A beam whose time is over stays a child but is inactive, so ChildCount() may exceed
            // the size of this list. Indices here match Child(i) only while no earlier child is
            // inactive.
            if (beam.ActiveSelf()) positions.push_back(beam.GetTransform().Position());
        }
        return positions;
    }

    // Members are destroyed in reverse order, so laserInstance, the prefabs and shows outlive
    // board. The view, the callers and the bound events refer to them.
    LaserInstance laserInstance;
    LaserDirection itemDirection = LaserDirection::Horizontal;
    int itemDamage = 1;
    std::vector<std::unique_ptr<Prefab>> beamPrefabs;
    std::vector<std::string> shows;
    TestSupport::TestBoard board;
    // These shorthands read board in their initialisers, so they must stay declared after it.
    TestSupport::TestWorld& world = board.world;
    MapGenerator* generator = board.generator;
    SceneObject* store = board.store;
    SceneObject* center = nullptr;
    SceneObject* laserObject = nullptr;
    LaserView* laser = nullptr;
};

TEST(LaserView, CheckIsTargetFollowsTheDirection) {
    struct Case {
        Vector2Int cell;
        bool horizontal, vertical, both, area;
    };
    const Vector2Int from{3, 5};
    // Every cell is judged from (3, 5). For example (5, 5) shares the row but is two columns away,
    // so it is in for horizontal and both and out for area; (2, 4) is one step off on each axis,
    // so only area takes it. The origin itself passes for each direction, so sparing the firing
    // item cannot be the work of this check.
    const Case cases[] = {
        {{3, 5}, true, true, true, true},     {{0, 5}, true, false, true, false},
        {{8, 5}, true, false, true, false},   {{3, 0}, false, true, true, false},
        {{3, 6}, false, true, true, true},    {{2, 4}, false, false, false, true},
        {{4, 6}, false, false, false, true},  {{5, 5}, true, false, true, false},
        {{4, 7}, false, false, false, false}, {{1, 5}, true, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LaserView::CheckIsTarget(c.cell, from, LaserDirection::Horizontal), c.horizontal) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(LaserView::CheckIsTarget(c.cell, from, LaserDirection::Vertical), c.vertical) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(LaserView::CheckIsTarget(c.cell, from, LaserDirection::Both), c.both) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(LaserView::CheckIsTarget(c.cell, from, LaserDirection::Area1), c.area) << c.cell.x << "," << c.cell.y;
    }
    // A value outside the enum matches nothing, not even the origin cell, which passes for each
    // direction in the table.
    EXPECT_FALSE(LaserView::CheckIsTarget(from, from, static_cast<LaserDirection>(9)));
}

TEST_F(LaserFixture, AHorizontalLaserHurtsTheVisibleNumberBlocksOfItsRowOnly) {
    Place({{0, 4, kNumber, 1}, {3, 4, kNumber, 3}, {8, 4, kNumber, 1}, {3, 3, kNumber, 1}, {4, 5, kNumber, 1},
           {5, 4, kLaserItem, 1}});
    int breaks = 0;
    const auto broken = generator->SubscribeOnBlockExplode([&](BlockView&) { ++breaks; });
    BlockAt(5, 4)->GetComponent<ShowLaserCaller>()->TriggerShow();

    // Row 4 loses one health each: the blocks at x = 0 and x = 8 go from 1 to 0 and leave the
    // board, which gives the two breaks, and (3, 4) goes from 3 to 2. The item at (5, 4) stays at
    // 1 although it is in the row and can take hits.
    const std::map<std::pair<int, int>, int> expected{{{3, 4}, 2}, {{3, 3}, 1}, {{4, 5}, 1}, {{5, 4}, 1}};
    EXPECT_EQ(Board(), expected);
    EXPECT_EQ(breaks, 2);
    EXPECT_EQ(shows, (std::vector<std::string>{"small"}));
    // Asserted, not expected, because the next line indexes the list and must not run on an empty
    // one.
    ASSERT_EQ(Beams().size(), 1u);
    EXPECT_EQ(Beams()[0], (Platform::Vector3{4, 4, 0}));  // across the board at the item's height
    EXPECT_EQ(laserObject->Child(0).Name(), "H");
}

TEST_F(LaserFixture, AnAreaLaserHitsTheNineCellsAroundTheItemButNotTheItem) {
    std::vector<BlockData> blocks;
    // A 5 by 5 field with the item in the middle, so the 3 by 3 area has a ring of untouched
    // blocks around it. Health 5 keeps a hit of 1 from breaking anything, so all 25 cells stay
    // readable.
    for (int x = 1; x <= 5; ++x)
        for (int y = 3; y <= 7; ++y)
            if (!(x == 3 && y == 5)) blocks.push_back({x, y, kNumber, 5});
    blocks.push_back({3, 5, kLaserItem, 1});
    Place(blocks);
    // The shift separates world position from cell: the item's cell remains (3, 5) while its world
    // position becomes (3.5, 5.25, 2). Damage has to follow the cell and the beam the position.
    store->GetTransform().SetPosition({0.5f, 0.25f, 2});
    laserInstance.ShowLaser(BlockAt(3, 5)->WorldPosition(), {3, 5}, LaserDirection::Area1, 1);

    int hit = 0;
    for (const auto& [cell, health] : Board()) {
        const auto [x, y] = cell;
        if (x == 3 && y == 5) {
            EXPECT_EQ(health, 1);  // the item itself
            continue;
        }
        const bool inside = x >= 2 && x <= 4 && y >= 4 && y <= 6;
        EXPECT_EQ(health, inside ? 4 : 5) << x << "," << y;
        // The bool adds 0 or 1. Nine cells are inside, but the item is skipped above, so the sum
        // is 8.
        hit += inside;
    }
    EXPECT_EQ(hit, 8);
    ASSERT_EQ(Beams().size(), 1u);
    EXPECT_EQ(Beams()[0], (Platform::Vector3{3.5f, 5.25f, 2}));  // on the item, depth included
    EXPECT_EQ(laserObject->Child(0).Name(), "Area");
}

TEST_F(LaserFixture, ABothLaserHitsTheCrossingCellOnceAndShowsBothBeams) {
    Place({{2, 2, kNumber, 3}, {2, 6, kNumber, 3}, {7, 2, kNumber, 3}, {5, 5, kNumber, 3}});
    laserInstance.ShowLaser({2, 2, 0}, {2, 2}, LaserDirection::Both, 1);
    // (2, 2) lies on both the row and the column and still drops only from 3 to 2. It is also the
    // firing cell: a number block there is hit, so the origin is not spared as such. (5, 5) is on
    // neither line.
    const std::map<std::pair<int, int>, int> expected{{{2, 2}, 2}, {{2, 6}, 2}, {{7, 2}, 2}, {{5, 5}, 3}};
    EXPECT_EQ(Board(), expected);
    const std::vector<Platform::Vector3> beams = Beams();
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_EQ(laserObject->Child(0).Name(), "H");
    EXPECT_EQ(beams[0], (Platform::Vector3{4, 2, 0}));
    EXPECT_EQ(laserObject->Child(1).Name(), "V");
    EXPECT_EQ(beams[1], (Platform::Vector3{2, 6, 0}));  // along the board at the item's column
}

TEST_F(LaserFixture, BlocksHiddenAboveTheTopLineTakeNoDamage) {
    Place({{0, 9, kNumber, 1}, {1, 9, kNumber, 1}, {2, 9, kLaserItem, 1}});
    BlockAt(1, 9)->SetVisible(false);
    BlockAt(2, 9)->GetComponent<ShowLaserCaller>()->TriggerShow();
    // The visible block at (0, 9) breaks and is gone. The hidden one keeps its 1 health and is
    // still listed among the active blocks, so hiding does not take a block off the board.
    const std::map<std::pair<int, int>, int> expected{{{1, 9}, 1}, {{2, 9}, 1}};
    EXPECT_EQ(Board(), expected);
}

TEST_F(LaserFixture, DamageBelowTenIsASmallLaserAndTenOrMoreABigOne) {
    const std::pair<int, std::string> cases[] = {{1, "small"}, {9, "small"}, {10, "big"}, {25, "big"}};
    for (const auto& [damage, kind] : cases) {
        // Placed afresh each round, so health starts at 30 again. That is more than the largest
        // damage, 25, so the block survives and BlockAt() has something to return.
        Place({{0, 0, kNumber, 30}});
        shows.clear();
        laserInstance.ShowLaser({0, 0, 0}, {4, 0}, LaserDirection::Horizontal, damage);
        EXPECT_EQ(shows, (std::vector<std::string>{kind})) << damage;
        EXPECT_EQ(BlockAt(0, 0)->Health(), 30 - damage);
    }
}

TEST_F(LaserFixture, AnUnknownDirectionIsAnErrorAndChangesNothing) {
    Place({{0, 0, kNumber, 3}});
    Platform::LogCapture log;
    // The block stands in the firing cell, which each known direction would hit, so its full
    // health shows that the unknown value stopped the damage as well as the beam and the event.
    laserInstance.ShowLaser({0, 0, 0}, {0, 0}, static_cast<LaserDirection>(4), 1);
    EXPECT_EQ(BlockAt(0, 0)->Health(), 3);
    EXPECT_TRUE(Beams().empty());
    EXPECT_TRUE(shows.empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Argument out of range: direction (4)"));
}

TEST_F(LaserFixture, BeamsLeaveAfterTheirTimeAndAreReused) {
    Place({{0, 0, kNumber, 30}});
    laserInstance.ShowLaser({0, 0, 0}, {0, 0}, LaserDirection::Horizontal, 1);
    world.StepSeconds(0.4f);
    EXPECT_EQ(Beams().size(), 1u);
    // 0.4 and 0.15 seconds make 0.55, just past the template's aliveTime of 0.5.
    world.StepSeconds(0.15f);
    EXPECT_TRUE(Beams().empty());
    // Fired from another height than the first shot, so a reused beam that kept its old position
    // would be noticed. The child count of 1 is what proves the reuse.
    laserInstance.ShowLaser({0, 1, 0}, {0, 0}, LaserDirection::Horizontal, 1);
    EXPECT_EQ(Beams().size(), 1u);
    EXPECT_EQ(laserObject->ChildCount(), 1u);
    EXPECT_EQ(Beams()[0], (Platform::Vector3{4, 1, 0}));
}

TEST_F(LaserFixture, WithoutAnEnabledLaserViewFiringDoesNothing) {
    // No view is ever given this instance, whereas laserInstance further down had one that is then
    // destroyed. Both cases must leave the block alone.
    LaserInstance unused;
    Place({{0, 0, kNumber, 3}});
    unused.ShowLaser({0, 0, 0}, {0, 0}, LaserDirection::Horizontal, 1);
    EXPECT_EQ(BlockAt(0, 0)->Health(), 3);

    // From here on laserObject must not be used, so the checks below avoid Beams() and read only
    // the board and shows.
    laserObject->Destroy();
    world.Step();
    laserInstance.ShowLaser({0, 0, 0}, {0, 0}, LaserDirection::Horizontal, 1);
    EXPECT_EQ(BlockAt(0, 0)->Health(), 3);
    EXPECT_TRUE(shows.empty());
}

TEST_F(LaserFixture, APassThroughLaserItemFiresOncePerBallAndLeavesAtTheTurnsEnd) {
    Place({{0, 4, kNumber, 5}, {5, 4, kLaserItem, 1}});
    SceneObject& ballObject = world.Create("ball");
    ballObject.AddComponent<Platform::Rigidbody2D>();
    auto& collider = ballObject.AddComponent<Platform::CircleCollider2D>(0.25f);
    ballObject.AddComponent<TestBall>();
    SceneObject& wall = world.Create("wall");
    wall.AddComponent<Platform::Rigidbody2D>(Platform::RigidbodyType2D::Static);
    auto& wallCollider = wall.AddComponent<Platform::CircleCollider2D>(1.0f);

    auto* item = BlockAt(5, 4)->GetComponent<BlockItemOneTimeHelper>();
    // The same collider is passed three times and each call fires, so the block in the row goes
    // from 5 to 2. The item is not used up by firing.
    for (int ball = 0; ball < 3; ++ball) item->TriggerOnBallTrigger(collider);
    item->TriggerOnBallTrigger(wallCollider);  // not a ball: no laser
    EXPECT_EQ(BlockAt(0, 4)->Health(), 2);
    EXPECT_EQ(shows.size(), 3u);
    // Only the end of the bouncing removes the item; until then it keeps answering contacts.
    item->TriggerOnBallBouncingDone();
    EXPECT_EQ(BlockAt(5, 4), nullptr);
}

}  // namespace
