// Effect throttling per block and placement at the block.
#include "board/BlockEffectGenerator.h"

#include "platform/core/Time.h"

namespace Tolvaris::GameComponents::BlockExplodeEffect {

namespace {
// Far enough below any game time that a block without a record passes the idle test: at time 0 the
// difference is already 1000 seconds.
constexpr float kNoEffectYet = -1000;
}  // namespace

void BlockEffectGenerator::Awake() {
    for (const auto& effect : effects) {
        if (BlockEffectView* view = effect.Get()) view->Inactive();
    }
}

BlockEffectView* BlockEffectGenerator::GetTemplate(int blockType) const {
    for (const auto& effect : effects) {
        BlockEffectView* view = effect.Get();
        if (view && view->BlockType() == blockType) return view;
    }
    return nullptr;
}

float BlockEffectGenerator::GetTime() const { return static_cast<float>(Platform::Time::GameTime()); }

float BlockEffectGenerator::GetTimeForBlock(const MapGenerator::BlockView& blockView) const {
    for (const RecentEffect& recent : _recent) {
        if (recent.block == &blockView) return recent.time;
    }
    return kNoEffectYet;
}

void BlockEffectGenerator::ShowEffect(const MapGenerator::BlockView& blockView) {
    const float now = GetTime();
    // Records too old to hold anything back are dropped first, which keeps the search below short.
    // With minTimeIdle 0.1, a record from 2.00 still blocks an effect at 2.05 and is erased at
    // 2.15.
    std::erase_if(_recent, [&](const RecentEffect& recent) { return now - recent.time >= minTimeIdle; });
    if (now - GetTimeForBlock(blockView) < minTimeIdle) return;
    if (BlockEffectView* effectTemplate = GetTemplate(blockView.BlockType())) {
        if (BlockEffectView* effect = _pooler.GetObj(effectTemplate, &Owner())) {
            effect->GetTransform().SetPosition(blockView.WorldPosition());
            effect->GetTransform().SetLocalScale(blockView.GetTransform().LocalScale());
            // The position, scale and source block must be set before Active, which raises
            // actionActive: its listeners read sourceBlock there, and a pooled effect would
            // otherwise still carry the values of its last use.
            effect->sourceBlock = &blockView;
            effect->Active();
        }
    }
    // Not found above, or it would have held this one back: a new entry.
    _recent.push_back({&blockView, now});
}

}  // namespace Tolvaris::GameComponents::BlockExplodeEffect
