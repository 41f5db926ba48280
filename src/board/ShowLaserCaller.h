// On a laser item: fires its laser from the item's cell when the item's events call it.
#pragma once

#include "board/BlockView.h"
#include "board/LaserDirection.h"
#include "board/LaserInstance.h"
#include "platform/core/Component.h"

namespace Tolvaris::GameComponents::LaserView {

class ShowLaserCaller : public Platform::Component {
public:
    // Wired to the item's events; nothing calls it from code.
    void TriggerShow();

    MapGenerator::BlockView* blockView = nullptr;    // the item's block view
    LaserInstance* laserInstance = nullptr;          // reaches the board's laser view
    LaserDirection dir = LaserDirection::Horizontal; // which cells are hit
    int health = 1;                                  // the damage
};

}  // namespace Tolvaris::GameComponents::LaserView
