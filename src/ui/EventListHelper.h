// Raises a list of wired events on demand, and another list whenever it is enabled.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Packs::EventListHelper {

class EventListHelper : public Platform::Component {
public:
    // Each non-empty entry, in list order.
    void TriggerActions();
    // Each entry in order; an empty entry is logged and ends the step.
    void OnEnable() override;

    std::vector<std::shared_ptr<Platform::BoundEvent<>>> actions;
    std::vector<std::shared_ptr<Platform::BoundEvent<>>> onEnableActions;
};

}  // namespace Packs::EventListHelper
