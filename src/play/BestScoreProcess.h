// The best score ever reached: raised to the current score whenever that changes, never lowered.
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Tolvaris::GameComponents::BestScoreProcess {

// Listens to currentScore's changes while enabled.
class BestScoreProcess : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    Packs::DataManager::SavedDataIntObject* currentScore = nullptr;  // the running game's score
    Packs::DataManager::SavedDataIntObject* bestScore = nullptr;     // the best of every game

private:
    void OnCurrentScoreChanged(int32_t value);

    Platform::ScopedConnection _scoreChanged;  // on currentScore while enabled
};

}  // namespace Tolvaris::GameComponents::BestScoreProcess
