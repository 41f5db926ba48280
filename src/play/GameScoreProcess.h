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
    // The sources subscribed to, watched so that one torn down first with the scene is not touched.
    Platform::ObjectPtr<MapGenerator::MapGenerator> _explodeSource;
    Platform::ObjectPtr<GameView::GameView> _readySource;
    Platform::EventToken _explodeToken = 0;
    Platform::EventToken _readyToken = 0;
};

}  // namespace Tolvaris::GameComponents::GameScoreProcess
