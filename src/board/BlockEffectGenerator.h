// Plays one family of block effects (hits or breaks) by block kind, at most one per block within
// minTimeIdle seconds, so that a block under fire does not spawn an effect every frame.
#pragma once

#include <unordered_map>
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
    // The game time of the block's last effect; -1000 when none is recorded.
    float GetTimeForBlock(const MapGenerator::BlockView& blockView) const;
    // An effect at the block unless it had one less than minTimeIdle ago. The time is recorded
    // also when its kind has no template.
    void ShowEffect(const MapGenerator::BlockView& blockView);
    // Forgets every block's last time (a new game reuses the block views).
    void CleanTimeData() { _timeData.clear(); }

    // The effect templates stay in the scene hidden.
    void Awake() override;

    std::vector<Platform::ObjectPtr<BlockEffectView>> effects;  // templates, looked up in order
    float minTimeIdle = 0.1f;                                   // shortest time between a block's effects

private:
    Packs::PoolerPack::Pooler _pooler;                                       // the effects
    std::unordered_map<const MapGenerator::BlockView*, float> _timeData;     // block -> its last effect's time
};

}  // namespace Tolvaris::GameComponents::BlockExplodeEffect
