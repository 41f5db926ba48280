// Raising wired event lists.
#include "ui/EventListHelper.h"

#include "platform/core/Log.h"

namespace Packs::EventListHelper {

// Raises two wired lists with different strictness: TriggerActions passes over null or unbound
// entries and carries on, while OnEnable stops at the first null one.
void EventListHelper::TriggerActions() {
    for (const auto& action : actions) {
        if (action && action->IsBound()) action->Invoke();
    }
}

void EventListHelper::OnEnable() {
    for (size_t i = 0; i < onEnableActions.size(); ++i) {
        if (!onEnableActions[i]) {
            Platform::Log::Error("EventListHelper: entry " + std::to_string(i) + " of onEnableActions is empty", this);
            // Entries ahead of the empty one have already been raised.
            return;
        }
        onEnableActions[i]->Invoke();
    }
}

}  // namespace Packs::EventListHelper
