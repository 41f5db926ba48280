// Laser damage and beam effects.
#include "board/LaserView.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "board/BlockNumberHelper.h"
#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::LaserView {

using MapGenerator::BlockNumberHelper;
using MapGenerator::BlockView;

namespace {
// Turns one laser shot into damage, beams and a closing event. ShowLaser picks its targets from
// the generator's active blocks with CheckIsTarget, damages them through their BlockNumberHelper,
// then lets ShowEffect place pooled beams. OnEnable hands this view to laserInstance, which
// forwards shots to ShowLaser. The constant below splits the closing event: damage 9 raises
// onLaserShow, damage 10 onDestroyLaserShow.
constexpr int kBigLaserDamage = 10;
}  // namespace

void LaserView::Awake() {
    for (const auto* beam : {&laserHorizontal, &laserVertical, &laserArea}) {
        if (LaserEffectView* view = beam->Get()) view->Inactive();
    }
}

void LaserView::OnEnable() {
    if (laserInstance) laserInstance->SetInstance(this);
}

bool LaserView::CheckIsTarget(Platform::Vector2Int p1, Platform::Vector2Int p2, LaserDirection dir) {
    switch (dir) {
        case LaserDirection::Horizontal: return p1.y == p2.y;
        case LaserDirection::Vertical: return p1.x == p2.x;
        case LaserDirection::Both: return p1.y == p2.y || p1.x == p2.x;
        // Cells (4, 7) and (5, 6) differ by 1 on both axes and match; (4, 7) and (6, 7) differ by
        // 2 in x and do not.
        case LaserDirection::Area1: return std::abs(p1.x - p2.x) <= 1 && std::abs(p1.y - p2.y) <= 1;
    }
    // Reached only by a value outside the enum, which hits no cell.
    return false;
}

void LaserView::ShowLaser(Platform::Vector3 blockViewWorldPosition, Platform::Vector2Int gridPosition,
                          LaserDirection direction, int health) {
    if (mapGenerator) {
        const MapGenerator::BlockAttribute* requireClear =
            blockAttributeDefine ? blockAttributeDefine->RequireClearAttribute() : nullptr;
        // Taken before any damage, so that breaks during the walk do not change who is hit.
        std::vector<std::pair<BlockView*, BlockNumberHelper*>> targets;
        for (BlockView* block : mapGenerator->ActiveBlocks()) {
            if (!block->HasAttribute(requireClear)) continue;
            if (!CheckIsTarget(block->GridPosition(), gridPosition, direction)) continue;
            if (BlockNumberHelper* number = block->GetComponent<BlockNumberHelper>()) targets.emplace_back(block, number);
        }
        for (const auto& [block, number] : targets) {
            // A break's listeners may already have taken a later target off the board.
            if (block->GetPoolerStatus() != Packs::PoolerPack::ObjPoolerStatus::Active) continue;
            // health is the laser's damage, so it is negated: a laser of 3 changes the block's
            // health by -3.
            if (block->IsVisible()) number->ChangeHealth(-health);
        }
    }
    // An unknown direction ends here with no event; CheckIsTarget matched no block for it either.
    if (!ShowEffect(blockViewWorldPosition, direction)) return;
    if (health < kBigLaserDamage) onLaserShow.Invoke();
    else onDestroyLaserShow.Invoke();
}

bool LaserView::ShowEffect(Platform::Vector3 blockViewWorldPosition, LaserDirection direction) {
    const Platform::SceneObject* middle = center.Get();
    const Platform::Vector3 c = middle ? middle->GetTransform().Position() : Platform::Vector3();
    const Platform::Vector3& b = blockViewWorldPosition;
    switch (direction) {
        // The beam is centred on the board along its length and on the item across it: an item at
        // (2, 5) and a centre at (0, 1) put the horizontal beam at (0, 5) and the vertical one at
        // (2, 1).
        case LaserDirection::Horizontal: ShowBeam(laserHorizontal, {c.x, b.y, 0}); return true;
        case LaserDirection::Vertical: ShowBeam(laserVertical, {b.x, c.y, 0}); return true;
        case LaserDirection::Both:
            ShowBeam(laserHorizontal, {c.x, b.y, 0});
            ShowBeam(laserVertical, {b.x, c.y, 0});
            return true;
        case LaserDirection::Area1: ShowBeam(laserArea, b); return true;
    }
    Platform::Log::Error("Argument out of range: direction (" + std::to_string(static_cast<int>(direction)) + ")", this);
    return false;
}

void LaserView::ShowBeam(const Platform::ObjectPtr<LaserEffectView>& beamTemplate, Platform::Vector3 position) {
    LaserEffectView* beam = _pooler.GetObj(beamTemplate.Get(), &Owner());
    if (!beam) return;
    // Placed before Active, so that the beam does not appear where its last use left it.
    beam->GetTransform().SetPosition(position);
    beam->Active();
}

}  // namespace Tolvaris::GameComponents::LaserView
