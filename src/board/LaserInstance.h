// Lets laser items, which are templates, reach the board's laser view.
#pragma once

#include "board/LaserDirection.h"
#include "data/InstanceObjectHelper.h"
#include "platform/core/Math.h"

namespace Tolvaris::GameComponents::LaserView {

class LaserView;

class LaserInstance : public InstanceHolder<LaserView> {
public:
    // Forwards to the running laser view; nothing happens while none is enabled.
    void ShowLaser(Platform::Vector3 blockViewWorldPosition, Platform::Vector2Int gridPosition, LaserDirection dir,
                   int health);
};

}  // namespace Tolvaris::GameComponents::LaserView
