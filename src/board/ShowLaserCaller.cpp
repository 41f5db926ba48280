// Firing a laser from an item.
#include "board/ShowLaserCaller.h"

#include "platform/core/Log.h"

namespace Tolvaris::GameComponents::LaserView {

// Passes the block's current world and grid position, with the configured direction and damage, to
// the laser; without either pointer it logs an error and fires nothing.
void ShowLaserCaller::TriggerShow() {
    if (!blockView || !laserInstance) {
        Platform::Log::Error("ShowLaserCaller needs its blockView and laserInstance", this);
        return;
    }
    laserInstance->ShowLaser(blockView->WorldPosition(), blockView->GridPosition(), dir, health);
}

}  // namespace Tolvaris::GameComponents::LaserView
