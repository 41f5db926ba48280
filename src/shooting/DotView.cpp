// Placing an aim dot.
#include "shooting/DotView.h"

#include "platform/core/SceneObject.h"

namespace Tolvaris::GameComponents::RayCastView {

void DotView::Show(Platform::Vector3 worldPosition) {
    GetTransform().SetPosition(worldPosition);
    Active();
}

}  // namespace Tolvaris::GameComponents::RayCastView
