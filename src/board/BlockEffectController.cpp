// Block events to effects.
#include "board/BlockEffectController.h"

namespace Tolvaris::GameComponents::BlockEffectController {

void BlockEffectController::OnEnable() {
    // The two sources are checked separately: without a game view the board's hits and breaks are
    // still connected, and only the clearing at game start is lost.
    if (Require(gameView != nullptr, "a game view (gameView)"))
        _gameStart = gameView->SubscribeOnGameStart([this] { OnGameStart(); });
    if (!Require(mapGenerator != nullptr, "a map generator (mapGenerator)")) return;
    _explode = mapGenerator->SubscribeOnBlockExplode([this](MapGenerator::BlockView& b) { OnBlockExplode(b); });
    _decrease = mapGenerator->SubscribeOnBlockDecreaseHealth([this](MapGenerator::BlockView& b) { OnBlockDecreaseHealth(b); });
}

// The callbacks hold a bare pointer to this component, so the connections must end here; OnEnable
// makes them anew.
void BlockEffectController::OnDisable() {
    _gameStart.Reset();
    _explode.Reset();
    _decrease.Reset();
}

// Block views are reused between games, so a record left from the last game could hold back a
// block's first effect in the new one. Either generator may be null, which turns off that family
// of effects.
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
