// Forwarding a laser to the running board.
#include "board/LaserInstance.h"

#include "board/LaserView.h"

namespace Tolvaris::GameComponents::LaserView {

void LaserInstance::ShowLaser(Platform::Vector3 blockViewWorldPosition, Platform::Vector2Int gridPosition,
                              LaserDirection dir, int health) {
    LaserView* view = Instance();
    if (!view) return;
    view->ShowLaser(blockViewWorldPosition, gridPosition, dir, health);
}

}  // namespace Tolvaris::GameComponents::LaserView
