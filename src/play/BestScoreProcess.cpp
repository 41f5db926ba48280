// Keeps the best score at the larger of itself and the current score.
#include "play/BestScoreProcess.h"

#include <algorithm>

namespace Tolvaris::GameComponents::BestScoreProcess {

void BestScoreProcess::OnEnable() {
    if (!Require(currentScore != nullptr, "the current score (currentScore)")) return;
    _scoreChanged = currentScore->SubscribeOnDataChanged([this](int32_t value) { OnCurrentScoreChanged(value); });
}

void BestScoreProcess::OnDisable() { _scoreChanged.Reset(); }

void BestScoreProcess::OnCurrentScoreChanged(int32_t value) {
    if (!bestScore) return;
    bestScore->SetValue(std::max(bestScore->Value(), value));
}

}  // namespace Tolvaris::GameComponents::BestScoreProcess
