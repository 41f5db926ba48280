// Health changes and breaking.
#include "board/BlockNumberHelper.h"

namespace Tolvaris::GameComponents::MapGenerator {

void BlockNumberHelper::ChangeHealth(int delta) {
    if (!blockView) return;
    blockView->SetHealth(blockView->Health() + delta);
    if (blockView->Health() > 0) return;
    blockView->TriggerBlockExplode();
    actionOnInactive.Invoke();
}

}  // namespace Tolvaris::GameComponents::MapGenerator
