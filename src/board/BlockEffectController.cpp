// Block events to effects.
#include "board/BlockEffectController.h"

namespace Tolvaris::GameComponents::BlockEffectController {

// Routes game starts, hits and breaks to two effect generators, either of which may be null.
// OnEnable copies the source pointers and keeps one token per subscription; OnDisable unsubscribes
// through those copies, not through the public fields, and then clears them. A game start wipes
// both generators' time records.
void BlockEffectController::OnEnable() {
    _gameStartSource = gameView;
    // The interface itself cannot be watched, so the cast finds the object behind it; the result
    // is null when the source is no Platform::Object.
    _gameStartLife = dynamic_cast<Platform::Object*>(gameView);
    _blockSource = mapGenerator;
    if (_gameStartSource) _gameStartToken = _gameStartSource->SubscribeOnGameStart([this] { OnGameStart(); });
    if (_blockSource) {
        _explodeToken = _blockSource->SubscribeOnBlockExplode([this](MapGenerator::BlockView& b) { OnBlockExplode(b); });
        _decreaseToken =
            _blockSource->SubscribeOnBlockDecreaseHealth([this](MapGenerator::BlockView& b) { OnBlockDecreaseHealth(b); });
    }
}

void BlockEffectController::OnDisable() {
    // A source that is no Platform::Object leaves the watcher unassigned and counts as alive; an
    // assigned watcher that returns null means the source is gone.
    const bool gameStartAlive = !_gameStartLife.IsAssigned() || _gameStartLife.Get();
    if (_gameStartSource && gameStartAlive) _gameStartSource->UnsubscribeOnGameStart(_gameStartToken);
    if (MapGenerator::MapGenerator* source = _blockSource.Get()) {
        source->UnsubscribeOnBlockExplode(_explodeToken);
        source->UnsubscribeOnBlockDecreaseHealth(_decreaseToken);
    }
    _gameStartSource = nullptr;
    _gameStartLife = nullptr;
    _blockSource = nullptr;
}

void BlockEffectController::OnGameStart() {
    if (decreaseHealthEffectGenerator) decreaseHealthEffectGenerator->CleanTimeData();
    if (explodeEffectGenerator) explodeEffectGenerator->CleanTimeData();
}

void BlockEffectController::OnBlockDecreaseHealth(const MapGenerator::BlockView& block) {
    if (decreaseHealthEffectGenerator) decreaseHealthEffectGenerator->ShowEffect(block);
}

void BlockEffectController::OnBlockExplode(const MapGenerator::BlockView& block) {
    if (explodeEffectGenerator) explodeEffectGenerator->ShowEffect(block);
}

}  // namespace Tolvaris::GameComponents::BlockEffectController
