// Sends a number with group separators ("1,500"), after an optional prefix, to its label.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class LargeIntFormat : public Platform::Component {
public:
    void SetInt(int number);

    Platform::BoundEvent<const std::string&> actionSetText;  // the label
    std::string prefix;                                      // put directly before the number
};
