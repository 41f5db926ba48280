// Every n-th win.
#include "screens/ActionByWinCount.h"

namespace GameComponents::AutoReportWinCount {

void ActionByWinCount::OnEnable() {
    if (!Require(winCount != nullptr, "the win count (winCount)")) return;
    _winCountChanged = winCount->SubscribeOnDataChanged([this](int32_t count) { OnWinCountChanged(count); });
}

// Drops the subscription, so wins counted while disabled do not fire the event.
void ActionByWinCount::OnDisable() { _winCountChanged.Reset(); }

void ActionByWinCount::OnWinCountChanged(int count) {
    // Testing the rate first keeps a zero from reaching the remainder. With a rate of 5, counts 5,
    // 10 and 15 fire.
    if (levelsWinThenShowRate > 0 && count % levelsWinThenShowRate == 0) actionReport.Invoke(count);
}

}  // namespace GameComponents::AutoReportWinCount
