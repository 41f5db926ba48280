// What the game's score offers: a turn's combo restart and the points of one destroyed block.
#pragma once

namespace Tolvaris::GameComponents::GameScoreProcess {

class IGameScoreProcess {
public:
    virtual ~IGameScoreProcess() = default;
    virtual void ResetCombo() = 0;
    // Adds the points of the next block destroyed in this turn.
    virtual void AddScoreWhenDestroyBlock() = 0;
};

}  // namespace Tolvaris::GameComponents::GameScoreProcess
