// Connects the board's hit and break events to the effect generators, and clears their time
// records at the start of every game.
#pragma once

#include "board/BlockEffectGenerator.h"
#include "board/IGameStartSource.h"
#include "board/MapGenerator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Tolvaris::GameComponents::BlockEffectController {

class BlockEffectController : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    GameView::IGameStartSource* gameView = nullptr;                                 // game starts
    MapGenerator::MapGenerator* mapGenerator = nullptr;                             // hits and breaks
    BlockExplodeEffect::BlockEffectGenerator* decreaseHealthEffectGenerator = nullptr;  // hit effects
    BlockExplodeEffect::BlockEffectGenerator* explodeEffectGenerator = nullptr;         // break effects

private:
    void OnGameStart();
    void OnBlockDecreaseHealth(const MapGenerator::BlockView& block);
    void OnBlockExplode(const MapGenerator::BlockView& block);

    // While enabled; each is safe to end after its source, which the scene may tear down first.
    Platform::ScopedConnection _gameStart;  // the game view's starts
    Platform::ScopedConnection _decrease;   // the board's hits
    Platform::ScopedConnection _explode;    // the board's breaks
};

}  // namespace Tolvaris::GameComponents::BlockEffectController
