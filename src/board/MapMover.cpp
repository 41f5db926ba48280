// The field's glide toward its target distance, and block visibility under the top line.
#include "board/MapMover.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Tolvaris::GameComponents::MapMover {

using MapGenerator::BlockView;
using Platform::Vector3;

// Moves the whole field by moving blockStore, the parent of the block views. Requests only raise
// flags; the IeUpdateMove loop started in OnEnable sees them on a later frame and runs IeMove, so
// Moving can still be false just after a request. The destination is worked out from the anchor,
// the lowest require-clear block, and each glide step refreshes block visibility and the
// hidden-row count. SetCurrentSpaceWithBottom skips the loop and places the field directly.
void MapMover::SetTargetBottomSpace(int rows) {
    targetBottomSpace = rows;
    _needUpdateMove = true;
    _turnStep = true;
}

float MapMover::BlockHeight() const { return blockViewConfig ? blockViewConfig->BlockSize().y : 1.0f; }

float MapMover::WorldBottomY() const {
    const Platform::SceneObject* line = bottom.Get();
    return line ? line->GetTransform().Position().y : 0.0f;
}

int MapMover::CurrentSpaceWithBottom() const {
    const BlockView* anchor = BottomBlockRequireClear();
    if (!anchor) return std::numeric_limits<int>::max();
    const float h = BlockHeight();
    // Half a cell is added because positions are block centres: with the line at y 0 and cells 2
    // high, an anchor at y 7 gives (7 - 1) / 2 = 3 rows.
    return Platform::Mathf::RoundToInt((anchor->WorldPosition().y - (WorldBottomY() + h / 2)) / h);
}

void MapMover::SetCurrentSpaceWithBottom(int rows) {
    targetBottomSpace = rows;
    Platform::SceneObject* store = blockStore.Get();
    if (!store) return;
    store->GetTransform().SetPosition(GetBlockStorePositionToSetBottomSpace(rows));
}

int MapMover::OffsetMap() const {
    const Platform::SceneObject* store = blockStore.Get();
    if (!store) return 0;
    const float h = BlockHeight();
    return Platform::Mathf::RoundToInt((store->GetTransform().LocalPosition().y - h / 2) / h);
}

BlockView* MapMover::BottomBlockRequireClear() const {
    if (!mapGenerator || !blockAttributeDefine) return nullptr;
    const MapGenerator::BlockAttribute* requireClear = blockAttributeDefine->RequireClearAttribute();
    if (!requireClear) return nullptr;
    BlockView* lowest = nullptr;
    mapGenerator->ForEachActiveBlock([&](BlockView& block) {
        if (block.HasAttribute(requireClear) && (!lowest || block.LocalPosition().y < lowest->LocalPosition().y))
            lowest = &block;
    });
    return lowest;
}

Vector3 MapMover::GetBlockStorePositionToSetBottomSpace(int space) const {
    const Platform::SceneObject* store = blockStore.Get();
    const Vector3 current = store ? store->GetTransform().Position() : Vector3();
    const BlockView* anchor = BottomBlockRequireClear();
    if (!anchor) return current;
    const float h = BlockHeight();
    // Solves for the store's y by taking off the anchor's local y, which assumes an unscaled,
    // unrotated store. Line at 0, cells 1 high, space 3 and anchor at local 5 give 0.5 + 3 - 5 =
    // -1.5, so the anchor ends at 3.5, three rows above the first row's centre at 0.5.
    return {current.x, WorldBottomY() + h / 2 + static_cast<float>(space) * h - anchor->LocalPosition().y, 0};
}

void MapMover::UpdateBlockVisible() {
    if (!mapGenerator) return;
    const Platform::SceneObject* topLine = top.Get();
    if (!topLine) return;
    const float topY = topLine->GetTransform().Position().y;
    const float halfHeight = BlockHeight() / 2;
    mapGenerator->ForEachActiveBlock(
        [&](BlockView& block) { block.SetVisible(block.WorldPosition().y + halfHeight < topY); });
    UpdateRowRemain();
}

void MapMover::UpdateRowRemain() {
    if (!mapGenerator) return;
    // A member list keeps its room from call to call: this runs every frame of a move.
    _hiddenRows.clear();
    mapGenerator->ForEachActiveBlock([this](const BlockView& block) {
        const Platform::SceneObject* store = block.viewStore.Get();
        if (store && !store->ActiveSelf()) _hiddenRows.push_back(block.GridPosition().y);
    });
    std::sort(_hiddenRows.begin(), _hiddenRows.end());
    const auto distinct = std::unique(_hiddenRows.begin(), _hiddenRows.end()) - _hiddenRows.begin();
    actionSetRowRemain.Invoke(static_cast<int>(distinct));
}

void MapMover::OnEnable() {
    _moveLoop = StartRoutine(IeUpdateMove());
    UpdateBlockVisible();
}

void MapMover::OnDisable() { StopRoutine(_moveLoop); }

Platform::FrameRoutine MapMover::IeUpdateMove() {
    // Enabling moves the field to its current target once.
    _needUpdateMove = true;
    while (true) {
        if (_needUpdateMove) {
            co_await IeMove();
            // A request made while the move ran is answered by the move that just ended.
            _needUpdateMove = false;
        }
        co_await Platform::NextFrame();
    }
}

Platform::FrameRoutine MapMover::IeMove() {
    _moving = true;
    const bool turnStep = std::exchange(_turnStep, false);
    const Platform::SceneObject* start = blockStore.Get();
    const bool anchored = BottomBlockRequireClear() != nullptr;
    // With nothing left that must be cleared, a turn still moves the field one row down: the
    // items left behind go under the bottom line, and an endless board's next rows come in
    // (they are made as the field goes down; a field standing still would never get them).
    if (!start || (!anchored && !turnStep)) {
        _moving = false;
        co_return;
    }
    const Vector3 p0 = start->GetTransform().Position();
    const Vector3 p1 = anchored ? GetBlockStorePositionToSetBottomSpace(targetBottomSpace) : p0 - Vector3(0, BlockHeight(), 0);
    const Vector3 path = p1 - p0;
    const float length = path.Magnitude();
    float duration = 0;
    if (moveSpeed > 0) {
        duration = length / moveSpeed;
    } else if (length > 0) {
        // A glide that never arrives would hold the turn forever.
        Platform::Log::Error("MapMover moveSpeed must be above 0; the field is placed at once", this);
    }
    float t = 0;
    while (t < duration) {
        Platform::SceneObject* store = blockStore.Get();
        if (!store) break;
        store->GetTransform().SetPosition(p0 + path * Platform::Mathf::Clamp01(t / duration));
        UpdateBlockVisible();
        co_await Platform::NextFrame();
        t += Platform::Time::DeltaTime();
    }
    if (Platform::SceneObject* store = blockStore.Get()) store->GetTransform().SetPosition(p1);
    if (Platform::Log::IsEnabled())
        Platform::Log::Info("Done Move: Target:" + std::to_string(targetBottomSpace) +
                            "; Current:" + std::to_string(CurrentSpaceWithBottom()));
    _moving = false;
}

}  // namespace Tolvaris::GameComponents::MapMover
