// What the game asks of the aim line.
#pragma once

#include "platform/core/Math.h"

namespace Tolvaris::GameComponents::RayCastView {

class IRayCastView {
public:
    virtual ~IRayCastView() = default;
    // Lays the dots of the predicted path from startPosition along direction.
    virtual void Show(Platform::Vector2 startPosition, Platform::Vector2 direction) = 0;
    virtual void Hide() = 0;
};

}  // namespace Tolvaris::GameComponents::RayCastView
