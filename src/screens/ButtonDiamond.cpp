// Paying for an action.
#include "screens/ButtonDiamond.h"

namespace Tolvaris::GameComponents::ButtonDiamond {

// Takes payment for an action, with a free use spent before diamonds are touched. A click lowers
// one stored value and raises an event, while the view is refreshed on enabling and on each change
// of the free count until disabling.
void ButtonDiamond::OnEnable() {
    // Optional: a button without free uses always pays.
    if (freeCount) _freeCountChanged = freeCount->SubscribeOnDataChanged([this](int32_t) { UpdateView(); });
    UpdateView();
}

void ButtonDiamond::OnDisable() { _freeCountChanged.Reset(); }

void ButtonDiamond::TriggerClick() {
    if (freeCount && freeCount->Value() > 0) {
        // Spent before the callback, so whoever grants the action already reads the lowered count.
        freeCount->SetValue(freeCount->Value() - 1);
        callBackBought.Invoke();
        return;
    }
    // Exactly the cost is enough: 50 diamonds at cost 50 leave 0.
    if (currentDiamond && currentDiamond->Value() >= cost) {
        currentDiamond->SetValue(currentDiamond->Value() - cost);
        callBackBought.Invoke();
        return;
    }
    callBackFailedToBought.Invoke();
}

void ButtonDiamond::UpdateView() {
    const int free = freeCount ? freeCount->Value() : 0;
    if (free <= 0) actionWhenHaveNotFreeCount.Invoke();
    else actionWhenHaveFreeCount.Invoke();
    actionSetCostInt.Invoke(cost);
    actionSetCostString.Invoke(std::to_string(cost));
    actionSetFreeCountInt.Invoke(free);
    actionSetFreeCountString.Invoke(std::to_string(free));
}

}  // namespace Tolvaris::GameComponents::ButtonDiamond
