// Keeps the best score at the larger of itself and the current score.
#include "play/BestScoreProcess.h"

#include <algorithm>

namespace Tolvaris::GameComponents::BestScoreProcess {

void BestScoreProcess::OnEnable() {
    _source = currentScore;
    if (_source) _token = _source->SubscribeOnDataChanged([this](int32_t value) { OnCurrentScoreChanged(value); });
}

void BestScoreProcess::OnDisable() {
    if (_source) _source->UnsubscribeOnDataChanged(_token);
    _source = nullptr;
}

void BestScoreProcess::OnCurrentScoreChanged(int32_t value) {
    if (!bestScore) return;
    bestScore->SetValue(std::max(bestScore->Value(), value));
}

}  // namespace Tolvaris::GameComponents::BestScoreProcess
