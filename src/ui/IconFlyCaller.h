// The source side of a flying-icon effect: from where the reward shows to the counter that gets it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace Platform {
class SceneObject;
}

namespace Packs::IconFly {

class IconFlyGeneratorInstance;

class IconFlyCaller : public Platform::Component {
public:
    // Flies the published generator's icons from startTransform to endTransform; actionDone is
    // raised when the last one arrives, or at once when something needed is missing.
    void ShowEffect();
    // Without a camera of its own, takes the world camera of the nearest canvas above the caller;
    // an overlay canvas has none and places in screen pixels (screenSpace).
    void TryFindCamera();

    IconFlyGeneratorInstance* iconFlyGeneratorInstance = nullptr;  // editor: reaches the generator
    Platform::ObjectPtr<Platform::Camera> targetCamera;            // editor; looked up when empty
    Platform::ObjectPtr<Platform::SceneObject> startTransform;     // editor: where the icons start
    Platform::ObjectPtr<Platform::SceneObject> endTransform;       // editor: where they arrive
    bool screenSpace = false;  // on an overlay canvas: world positions are screen pixels; found with the camera
    Platform::BoundEvent<> actionDone;                             // editor: the receiving side updates
};

}  // namespace Packs::IconFly
