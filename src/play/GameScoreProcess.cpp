// Block breaks to points, the combo restarted at every ready-to-shoot.
#include "play/GameScoreProcess.h"

#include <cstdint>

#include "play/GameView.h"

namespace Tolvaris::GameComponents::GameScoreProcess {

void GameScoreProcess::OnEnable() {
    // The sources are kept apart from the public fields, so OnDisable unsubscribes from the
    // objects that issued the tokens even if the fields were reassigned in between.
    _explodeSource = mapGenerator;
    _readySource = gameView;
    if (MapGenerator::MapGenerator* source = _explodeSource.Get())
        _explodeToken = source->SubscribeOnBlockExplode([this](MapGenerator::BlockView& b) { OnBlockExplode(b); });
    if (GameView::GameView* source = _readySource.Get())
        _readyToken = source->SubscribeOnReadyToShoot([this] { ResetCombo(); });
}

void GameScoreProcess::OnDisable() {
    if (MapGenerator::MapGenerator* source = _explodeSource.Get()) source->UnsubscribeOnBlockExplode(_explodeToken);
    if (GameView::GameView* source = _readySource.Get()) source->UnsubscribeOnReadyToShoot(_readyToken);
    _explodeSource = nullptr;
    _readySource = nullptr;
}

// With startScore 1 and bonusStep 1, three blocks in one turn add 1, 2 and 3, so 6 in all.
void GameScoreProcess::AddScoreWhenDestroyBlock() {
    // Wrapping, as the saved value's own addition does, rather than overflowing.
    const uint32_t points = static_cast<uint32_t>(startScore) + static_cast<uint32_t>(bonusStep) * static_cast<uint32_t>(_combo);
    if (score) score->AddInt(static_cast<int32_t>(points));
    // The combo grows even when no score value is set.
    ++_combo;
}

void GameScoreProcess::OnBlockExplode(const MapGenerator::BlockView& block) {
    // A block with a MaxHealth of 0 adds no points and does not move the combo on either.
    if (block.MaxHealth > 0) AddScoreWhenDestroyBlock();
}

}  // namespace Tolvaris::GameComponents::GameScoreProcess
