// The button of a paid action: a free use when one is left, otherwise diamonds.
#pragma once

#include <string>

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Tolvaris::GameComponents::ButtonDiamond {

class ButtonDiamond : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Grants the action (free use first, then diamonds) or reports that it cannot be bought.
    void TriggerClick();
    // Tells the display the free uses and the cost.
    void UpdateView();

    Packs::DataManager::SavedDataIntObject* currentDiamond = nullptr;  // the player's diamonds
    Packs::DataManager::SavedDataIntObject* freeCount = nullptr;       // free uses left
    int cost = 0;                                                      // diamonds per use
    Platform::BoundEvent<> callBackBought;
    Platform::BoundEvent<> callBackFailedToBought;
    Platform::BoundEvent<int> actionSetCostInt;
    Platform::BoundEvent<const std::string&> actionSetCostString;
    Platform::BoundEvent<int> actionSetFreeCountInt;
    Platform::BoundEvent<const std::string&> actionSetFreeCountString;
    Platform::BoundEvent<> actionWhenHaveFreeCount;
    Platform::BoundEvent<> actionWhenHaveNotFreeCount;

private:
    Platform::ScopedConnection _freeCountChanged;  // on freeCount while enabled
};

}  // namespace Tolvaris::GameComponents::ButtonDiamond
