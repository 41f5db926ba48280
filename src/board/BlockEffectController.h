// Connects the board's hit and break events to the effect generators, and clears their time
// records at the start of every game.
#pragma once

#include "board/BlockEffectGenerator.h"
#include "board/IGameStartSource.h"
#include "board/MapGenerator.h"
#include "platform/core/Component.h"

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

    // The sources subscribed to, so that a rewiring while enabled cannot leak a token, and
    // watched, so that a source torn down first with the scene is not touched.
    GameView::IGameStartSource* _gameStartSource = nullptr;
    Platform::ObjectPtr<Platform::Object> _gameStartLife;
    Platform::ObjectPtr<MapGenerator::MapGenerator> _blockSource;
    Platform::EventToken _gameStartToken = 0;
    Platform::EventToken _decreaseToken = 0;
    Platform::EventToken _explodeToken = 0;
};

}  // namespace Tolvaris::GameComponents::BlockEffectController
