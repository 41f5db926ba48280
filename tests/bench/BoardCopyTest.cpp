// The turn bench's copy of the board against the game's own world, body by body, on a board
// just taken back to a ready-to-shoot as the bench takes it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "BoardCopy.h"
#include "board/BlockItemHelpers.h"
#include "board/BlockNumberHelper.h"
#include "board/BlockView.h"
#include "board/LaserView.h"
#include "board/ShowLaserCaller.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "scenes/GameBot.h"
#include "scenes/HeadlessGame.h"
#include "shooting/CanonView.h"
#include "support/TestWorld.h"

namespace {

using namespace Tolvaris::GameComponents;
using Bench::FixtureCopy;
using Bench::Role;

// Compares two shapes, with the type first because the casts below depend on it. A failed
// assertion here leaves only this helper. Points must match exactly, while the radius may differ
// by float rounding. For shapes other than circles and polygons, only type and radius are
// compared.
void ExpectSameShape(const b2Shape& game, const b2Shape& copy, const std::string& what) {
    ASSERT_EQ(game.GetType(), copy.GetType()) << what;
    EXPECT_FLOAT_EQ(game.m_radius, copy.m_radius) << what;
    if (game.GetType() == b2Shape::e_circle) {
        const auto& a = static_cast<const b2CircleShape&>(game);
        const auto& b = static_cast<const b2CircleShape&>(copy);
        EXPECT_EQ(a.m_p.x, b.m_p.x) << what;
        EXPECT_EQ(a.m_p.y, b.m_p.y) << what;
    } else if (game.GetType() == b2Shape::e_polygon) {
        const auto& a = static_cast<const b2PolygonShape&>(game);
        const auto& b = static_cast<const b2PolygonShape&>(copy);
        // The counts must agree before the loop, which reads both vertex arrays up to the count of
        // the first.
        ASSERT_EQ(a.m_count, b.m_count) << what;
        for (int i = 0; i < a.m_count; ++i) {
            EXPECT_EQ(a.m_vertices[i].x, b.m_vertices[i].x) << what;
            EXPECT_EQ(a.m_vertices[i].y, b.m_vertices[i].y) << what;
        }
    }
}

// The role the game's components give a collider: what a ball's contact with it does.
Role RoleInGame(const Platform::Collider2D& collider) {
    // The order of the tests matters, as the first match wins. The same object can carry several
    // components, so the trigger flag separates a block's body from a laser's sensor. A trigger
    // with a number helper but no laser caller falls through to Solid.
    const Platform::SceneObject& object = collider.Owner();
    if (object.GetComponent<CanonView::BorderBottomView>()) return Role::Catcher;
    if (object.GetComponent<MapGenerator::BlockNumberHelper>() && !collider.IsTrigger()) return Role::Block;
    if (object.GetComponent<LaserView::ShowLaserCaller>() && collider.IsTrigger()) return Role::Laser;
    return Role::Solid;
}

// Holds one headless game on level 100 and keeps the log quiet while it runs. The game is closed
// before logging is switched on again, so its shutdown stays quiet too.
struct BoardCopy : ::testing::Test {
    void SetUp() override { Platform::Log::SetEnabled(false); }
    void TearDown() override {
        game.reset();
        Platform::Log::SetEnabled(true);
    }

    // Level 100 as the turn bench plays it: a turn played with the aim bot and taken back.
    void OpenRestoredBoard() {
        // The index counts from 0, so 99 opens level 100.
        BrickVolley::HeadlessGame::Options options;
        options.levelIndex = 99;
        options.dataFolder = data.Path();
        game = std::make_unique<BrickVolley::HeadlessGame>(assets, options);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        // The snapshot has to be taken before the turn. Playing the turn and restoring it leaves
        // the objects back in their places while the physics bodies still lag behind, which is the
        // state the test needs.
        const BrickVolley::HeadlessGame::Snapshot ready = game->TakeSnapshot();
        BrickVolley::AimBot bot;
        game->PlayTurn(bot.ChooseAim(*game));
        game->Restore(ready);
        game->Scene().field.canonView->Setup(100);
    }

    Platform::PhysicsWorld2D& World() { return game->Engine().ActiveScene().Extension<Platform::PhysicsWorld2D>(); }

    // Members are destroyed in reverse order, so the game goes before the data folder and the
    // assets it was built with.
    BrickVolley::GameAssets assets{BrickVolley::GameAssets::DefaultFolder()};
    TestSupport::TempFolder data;
    std::unique_ptr<BrickVolley::HeadlessGame> game;
};

// Walks the game's physics world fixture by fixture and looks up the copy made from each collider.
// The copy is taken once, before the walk, and is not refreshed after the step at the end.
TEST_F(BoardCopy, EveryFixtureIsWhereItsObjectIsWithTheRoleItsComponentsGiveIt) {
    OpenRestoredBoard();
    const std::vector<FixtureCopy> board = Bench::CopyBoard(World());
    // The pointers lead into the board list, so that list must stay unchanged while the map is in
    // use.
    std::map<const Platform::Collider2D*, const FixtureCopy*> copies;
    for (const FixtureCopy& copy : board) copies[copy.source] = &copy;
    // A collider copied twice would share one key, leaving the map smaller than the list.
    ASSERT_EQ(copies.size(), board.size()) << "a collider copied twice";

    const auto* requireClear = assets.Blocks().AttributeDefine().requireClear;
    size_t gameFixtures = 0;
    int behind = 0;  // bodies that have not yet followed their objects
    std::map<Role, int> roles;
    int bounceOnce = 0;
    for (b2Body* body = World().Box2DWorld().GetBodyList(); body; body = body->GetNext()) {
        // Disabled and dynamic bodies are not part of the copy. The loop after the step uses the
        // same filter, so both walks visit the same kind of bodies.
        if (!body->IsEnabled() || body->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            ++gameFixtures;
            // The fixture's user data holds the address of its collider as an integer.
            const auto* collider = reinterpret_cast<const Platform::Collider2D*>(fixture->GetUserData().pointer);
            // Checked before the lookup, because operator[] on a missing key would insert a null
            // pointer that the next line dereferences.
            ASSERT_TRUE(copies.count(collider)) << collider->Owner().Name() << " was not copied";
            const FixtureCopy& copy = *copies[collider];
            const std::string what = collider->Owner().Name();
            const Platform::Vector2 at = collider->Owner().GetTransform().Position().XY();
            // The position is compared with the object's transform and not with the body, because
            // the two differ right after a restore.
            EXPECT_EQ(copy.position.x, at.x) << what;
            EXPECT_EQ(copy.position.y, at.y) << what;
            // Counts the fixtures whose body is not where its object is; the check after the loop
            // needs at least one.
            if (body->GetPosition().x != at.x || body->GetPosition().y != at.y) ++behind;
            EXPECT_EQ(copy.type, body->GetType()) << what;
            ExpectSameShape(*fixture->GetShape(), *copy.shape, what);
            EXPECT_EQ(copy.sensor, fixture->IsSensor()) << what;
            EXPECT_EQ(copy.filter.categoryBits, fixture->GetFilterData().categoryBits) << what;
            EXPECT_EQ(copy.filter.maskBits, fixture->GetFilterData().maskBits) << what;
            EXPECT_EQ(copy.friction, fixture->GetFriction()) << what;
            EXPECT_EQ(copy.restitution, fixture->GetRestitution()) << what;

            const Role role = RoleInGame(*collider);
            ++roles[role];
            EXPECT_EQ(copy.role, role) << what;
            const auto* block = collider->Owner().GetComponent<MapGenerator::BlockView>();
            if (role == Role::Block) {
                EXPECT_EQ(copy.health, block->Health()) << what;
            }
            if (block && collider->Owner().GetComponent<MapGenerator::BlockOneTimeHelper>()) {
                ++bounceOnce;
                EXPECT_EQ(copy.role, Role::Solid) << what << ": a bounce-once item is solid for every ball all turn";
            }
            // The rest of the loop concerns lasers only.
            if (role != Role::Laser) continue;
            const auto& laser = *collider->Owner().GetComponent<LaserView::ShowLaserCaller>();
            EXPECT_EQ(copy.damage, laser.health) << what;
            // Builds the expected targets from the game's own rule: an active, visible block with
            // the required attribute and a number helper that lies in the laser's direction from
            // the laser's grid cell.
            std::set<const MapGenerator::BlockView*> expected;
            for (MapGenerator::BlockView* other : game->Scene().field.mapGenerator->ActiveBlocks()) {
                if (other->HasAttribute(requireClear) && other->IsVisible() && other->GetComponent<MapGenerator::BlockNumberHelper>() &&
                    LaserView::LaserView::CheckIsTarget(other->GridPosition(), block->GridPosition(), laser.dir))
                    expected.insert(other);
            }
            // The copy names its targets by index into the board list, so each index is taken back
            // to its block view. Comparing sets leaves the order of the targets out of it.
            std::set<const MapGenerator::BlockView*> targets;
            for (size_t target : copy.targets) targets.insert(board[target].source->Owner().GetComponent<MapGenerator::BlockView>());
            EXPECT_EQ(targets, expected) << what;
            // Two empty sets would be equal as well, so this makes sure the comparison had
            // something to compare.
            EXPECT_FALSE(targets.empty()) << what;
        }
    }
    // Every game fixture was found above and no collider is doubled, so equal totals mean that the
    // copy holds nothing extra.
    EXPECT_EQ(board.size(), gameFixtures);
    // Level 100 holds each kind of contact the copy must get right.
    for (const Role role : {Role::Solid, Role::Block, Role::Catcher, Role::Laser}) EXPECT_GT(roles[role], 0);
    // Without a bounce-once item on the board, the check on its role would never have run.
    EXPECT_GT(bounceOnce, 0);
    // The restored board's bodies stand a row off until the next step: the case the copy must not follow.
    EXPECT_GT(behind, 0);

    // The next step brings every body where the copy already has it.
    game->Step();
    for (b2Body* body = World().Box2DWorld().GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled() || body->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            const auto* collider = reinterpret_cast<const Platform::Collider2D*>(fixture->GetUserData().pointer);
            // The positions still come from the copy taken before the step. Exact equality means
            // that the copy already stood where the game puts its bodies.
            ASSERT_TRUE(copies.count(collider)) << collider->Owner().Name();
            EXPECT_EQ(copies[collider]->position.x, body->GetPosition().x) << collider->Owner().Name();
            EXPECT_EQ(copies[collider]->position.y, body->GetPosition().y) << collider->Owner().Name();
        }
    }
}

}  // namespace
