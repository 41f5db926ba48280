// Fits the camera so the whole board and a margin above and below it stay visible.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "ui/CameraFixAspect.h"

namespace Tolvaris::GameComponents::CameraController {

class CameraController : public Platform::Component {
public:
    void OnEnable() override { UpdateView(); }
    void UpdateView();

    Packs::CameraFixAspect* cameraFixAspect = nullptr;
    Platform::ObjectPtr<Platform::SceneObject> boardCenter;
    float boardHeight = 14;   // world units
    float minSpaceTop = 1;    // visible above the board
    float minSpaceBot = 1;    // visible below the board
};

}  // namespace Tolvaris::GameComponents::CameraController
