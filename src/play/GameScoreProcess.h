// The score of the running game: each block destroyed in a turn is worth a step more than the one before.
#pragma once

#include "board/MapGenerator.h"
#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "play/IGameScoreProcess.h"

namespace Tolvaris::GameComponents::GameView {
class GameView;
}

namespace Tolvaris::GameComponents::GameScoreProcess {

// Listens, while enabled, to the generator's breaks and to the game's ready-to-shoot.
class GameScoreProcess : public Platform::Component, public IGameScoreProcess {
public:
    void OnEnable() override;
    void OnDisable() override;

    void ResetCombo() override { _combo = 0; }
    // score += startScore + bonusStep * combo, then the combo counts this block.
    void AddScoreWhenDestroyBlock() override;
    int Combo() const { return _combo; }

    MapGenerator::MapGenerator* mapGenerator = nullptr;  // source of block explosions
    GameView::GameView* gameView = nullptr;              // source of ready-to-shoot
    Packs::DataManager::SavedDataIntObject* score = nullptr;  // the running game's score
    int startScore = 1;  // points for the first block destroyed in a turn
    int bonusStep = 1;   // extra points for each further block of the same turn

private:
    // Only blocks placed with a health above 0 score.
    void OnBlockExplode(const MapGenerator::BlockView& block);

    int _combo = 0;  // blocks destroyed so far in this turn
    // While enabled; each is safe to end after its source, which the scene may tear down first.
    Platform::ScopedConnection _explode;  // the board's breaks
    Platform::ScopedConnection _ready;    // the game's ready-to-shoot
};

}  // namespace Tolvaris::GameComponents::GameScoreProcess
