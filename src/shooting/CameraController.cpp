// Zoom out when the board does not fit, then centre on it with the margins.
#include "shooting/CameraController.h"

namespace Tolvaris::GameComponents::CameraController {

void CameraController::UpdateView() {
    if (!cameraFixAspect) return;
    cameraFixAspect->UpdateView();
    const float need = boardHeight + minSpaceBot + minSpaceTop;
    const float height = cameraFixAspect->Height();
    if (height > 0 && height < need)
        cameraFixAspect->SetReferenceTarget({need / height * cameraFixAspect->Width(), need}, 0);
    Platform::Camera* camera = cameraFixAspect->Camera();
    if (!camera || !boardCenter) return;
    const Platform::Vector3 center = boardCenter->GetTransform().Position();
    const float z = camera->GetTransform().Position().z;
    camera->GetTransform().SetPosition({center.x, center.y + (minSpaceTop - minSpaceBot) * 0.5f, z});
}

}  // namespace Tolvaris::GameComponents::CameraController
