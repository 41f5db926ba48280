// Copying the game's board into plain Box2D fixtures, each with the role its game rule gives it.
#include "BoardCopy.h"

#include "board/BlockItemHelpers.h"
#include "board/BlockNumberHelper.h"
#include "board/BlockView.h"
#include "board/LaserView.h"
#include "board/ShowLaserCaller.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "shooting/CanonView.h"

namespace Bench {

namespace {

using namespace Tolvaris::GameComponents;

// Copies through the concrete type, since a copy through b2Shape would lose the geometry. The
// result belongs to the caller and does not depend on the game's world. Other shape types, such as
// chains, give null, and CopyBoard leaves those fixtures out.
std::unique_ptr<b2Shape> CopyShape(const b2Shape& shape) {
    switch (shape.GetType()) {
        case b2Shape::e_circle: return std::make_unique<b2CircleShape>(static_cast<const b2CircleShape&>(shape));
        case b2Shape::e_polygon: return std::make_unique<b2PolygonShape>(static_cast<const b2PolygonShape&>(shape));
        case b2Shape::e_edge: return std::make_unique<b2EdgeShape>(static_cast<const b2EdgeShape&>(shape));
        default: return nullptr;
    }
}

// The role and its figures, from the components the game's contact listeners call.
void GiveRole(FixtureCopy& copy, const Platform::SceneObject& object) {
    // Tested first, so the bottom line is a Catcher whatever other components its object has.
    if (object.GetComponent<CanonView::BorderBottomView>()) {
        copy.role = Role::Catcher;
        return;
    }
    const auto* block = object.GetComponent<MapGenerator::BlockView>();
    if (!block) return;
    // A sensor never becomes a Block, even with a number helper; it goes on to the laser test
    // below.
    if (!copy.sensor && object.GetComponent<MapGenerator::BlockNumberHelper>()) {
        copy.role = Role::Block;
        copy.health = block->Health();
        return;
    }
    // A bounce-once item (BlockOneTimeHelper) stays Solid: it leaves only at the turn's end.
    const auto* laser = object.GetComponent<LaserView::ShowLaserCaller>();
    // Either helper makes a sensor with a ShowLaserCaller a Laser, and the eaten one alone decides
    // once. With neither, the fixture keeps the default Solid role, sensor flag included.
    const bool passes = object.GetComponent<MapGenerator::BlockItemOneTimeHelper>() != nullptr;
    const bool eaten = object.GetComponent<MapGenerator::BlockItemEatHelper>() != nullptr;
    if (copy.sensor && laser && (passes || eaten)) {
        copy.role = Role::Laser;
        copy.damage = laser->health;
        copy.once = eaten;
    }
}

// Not null for a copy whose role is Block or Laser: GiveRole hands out those two only after
// finding a BlockView on the same owner. AimLasers relies on this when it dereferences the result.
const MapGenerator::BlockView* BlockOf(const FixtureCopy& copy) {
    return copy.source ? copy.source->Owner().GetComponent<MapGenerator::BlockView>() : nullptr;
}

// As LaserView::ShowLaser picks them: visible blocks that must be cleared, in the laser's line.
void AimLasers(std::vector<FixtureCopy>& board) {
    for (FixtureCopy& laser : board) {
        if (laser.role != Role::Laser) continue;
        // The dereference holds because the Laser role requires this component.
        const auto& caller = *laser.source->Owner().GetComponent<LaserView::ShowLaserCaller>();
        const LaserView::LaserView* view = caller.laserInstance ? caller.laserInstance->Instance() : nullptr;
        // A laser without a view or attribute definition stays on the board with no targets.
        if (!view || !view->blockAttributeDefine) continue;
        const MapGenerator::BlockAttribute* requireClear = view->blockAttributeDefine->RequireClearAttribute();
        const Platform::Vector2Int at = BlockOf(laser)->GridPosition();
        for (size_t i = 0; i < board.size(); ++i) {
            const MapGenerator::BlockView* block = board[i].role == Role::Block ? BlockOf(board[i]) : nullptr;
            if (!block || !block->HasAttribute(requireClear) || !block->IsVisible()) continue;
            // Targets are indices into the board, not pointers, so they survive moving the vector,
            // but not reordering it or erasing from it.
            if (LaserView::LaserView::CheckIsTarget(block->GridPosition(), at, caller.dir)) laser.targets.push_back(i);
        }
    }
}

}  // namespace

std::vector<FixtureCopy> CopyBoard(Platform::PhysicsWorld2D& world) {
    std::vector<FixtureCopy> board;
    for (b2Body* body = world.Box2DWorld().GetBodyList(); body; body = body->GetNext()) {
        // Disabled bodies are left out along with the balls; kinematic bodies are kept, and
        // copy.type tells them from static ones.
        if (!body->IsEnabled() || body->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            std::unique_ptr<b2Shape> shape = CopyShape(*fixture->GetShape());
            // The user data holds the collider's address as an integer. Fixtures with none are
            // skipped, because position and role both come from the collider's owner.
            const auto* collider = reinterpret_cast<const Platform::Collider2D*>(fixture->GetUserData().pointer);
            if (!shape || !collider) continue;
            FixtureCopy copy;
            copy.source = collider;
            copy.type = body->GetType();
            const Platform::Vector2 at = collider->Owner().GetTransform().Position().XY();
            copy.position = b2Vec2(at.x, at.y);
            copy.shape = std::move(shape);
            copy.friction = fixture->GetFriction();
            copy.restitution = fixture->GetRestitution();
            copy.restitutionThreshold = fixture->GetRestitutionThreshold();
            copy.sensor = fixture->IsSensor();
            copy.filter = fixture->GetFilterData();
            // Must follow the sensor assignment: GiveRole reads copy.sensor to tell blocks from
            // lasers.
            GiveRole(copy, collider->Owner());
            // Moved because the copy owns its shape through a unique_ptr and cannot be duplicated.
            board.push_back(std::move(copy));
        }
    }
    // Waits for the full board: a laser may come before its targets in the body list, and the
    // indices it stores refer to the finished vector.
    AimLasers(board);
    return board;
}

}  // namespace Bench
