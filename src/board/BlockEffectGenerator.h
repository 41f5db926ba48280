// Plays one family of block effects (hits or breaks) by block kind, at most one per block within
// minTimeIdle seconds, so that a block under fire does not spawn an effect every frame.
#pragma once

#include <vector>

#include "board/BlockEffectView.h"
#include "board/BlockView.h"
#include "platform/core/Component.h"
#include "ui/Pooler.h"

namespace Tolvaris::GameComponents::BlockExplodeEffect {

class BlockEffectGenerator : public Platform::Component {
public:
    // The first template standing for the kind, or null.
    BlockEffectView* GetTemplate(int blockType) const;
    // Scaled seconds since start.
    float GetTime() const;
    // The game time of the block's last effect; -1000 when none is recorded. Only recent times
    // are kept: one at least minTimeIdle old is forgotten at the next ShowEffect.
    float GetTimeForBlock(const MapGenerator::BlockView& blockView) const;
    // An effect at the block unless it had one less than minTimeIdle ago. The time is recorded
    // also when its kind has no template.
    void ShowEffect(const MapGenerator::BlockView& blockView);
    // Forgets every block's last time (a new game reuses the block views).
    void CleanTimeData() { _recent.clear(); }

    // The effect templates stay in the scene hidden.
    void Awake() override;

    std::vector<Platform::ObjectPtr<BlockEffectView>> effects;  // templates, looked up in order
    float minTimeIdle = 0.1f;                                   // shortest time between a block's effects

private:
    struct RecentEffect {
        const MapGenerator::BlockView* block;
        float time;
    };

    Packs::PoolerPack::Pooler _pooler;  // the effects
    // The blocks whose last effect still holds back the next one: a short list that keeps its
    // room, where a map by block would grow with every block view ever hit.
    std::vector<RecentEffect> _recent;
};

}  // namespace Tolvaris::GameComponents::BlockExplodeEffect
