// Every n-th win.
#include "screens/ActionByWinCount.h"

namespace GameComponents::AutoReportWinCount {

// Listens to the win counter while enabled and fires on multiples of the rate; _watched remembers
// the subscribed counter, so OnDisable unsubscribes from that one even if winCount has changed.
void ActionByWinCount::OnEnable() {
    _watched = winCount;
    if (_watched) _token = _watched->SubscribeOnDataChanged([this](int32_t count) { OnWinCountChanged(count); });
}

void ActionByWinCount::OnDisable() {
    if (_watched) _watched->UnsubscribeOnDataChanged(_token);
    _watched = nullptr;
}

void ActionByWinCount::OnWinCountChanged(int count) {
    // The rate is tested first, because a remainder by zero is undefined.
    if (levelsWinThenShowRate > 0 && count % levelsWinThenShowRate == 0) actionReport.Invoke(count);
}

}  // namespace GameComponents::AutoReportWinCount
