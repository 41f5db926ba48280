// Converting the caller's positions to viewport points and handing them to the generator.
#include "ui/IconFlyCaller.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "ui/IconFlyGenerator.h"
#include "ui/IconFlyGeneratorHelper.h"

namespace Packs::IconFly {

// Starts a flying-icon effect between two scene objects and reports its end through actionDone.
// ShowEffect first settles how positions are read, by a camera or as screen pixels, then converts
// both ends to viewport points and passes them to the published generator. Viewport points let the
// generator place the icons with a different camera. The nearest canvas above settles the search
// even if it yields no camera.
void IconFlyCaller::TryFindCamera() {
    if (targetCamera) return;
    for (const Platform::SceneObject* at = &Owner(); at; at = at->Parent()) {
        if (const Platform::Canvas* canvas = at->GetComponent<Platform::Canvas>()) {
            targetCamera = canvas->WorldCamera();
            screenSpace = !targetCamera && canvas->RenderMode() == Platform::CanvasRenderMode::ScreenSpaceOverlay;
            return;
        }
    }
}

void IconFlyCaller::ShowEffect() {
    TryFindCamera();
    const Platform::Camera* camera = targetCamera.Get();
    const Platform::SceneObject* start = startTransform.Get();
    const Platform::SceneObject* end = endTransform.Get();
    // Without a way to place the icons, or without an end point or holder, the effect is skipped
    // but the receiving side is still told.
    if ((!camera && !screenSpace) || !start || !end || !iconFlyGeneratorInstance) {
        actionDone.Invoke();
        return;
    }
    IconFlyGeneratorHelper* generator = iconFlyGeneratorInstance->Instance();
    if (!generator) {
        // Nothing would ever raise actionDone; the receiving side still gets its update.
        Platform::Log::Error("No IconFlyGeneratorHelper is registered", this);
        actionDone.Invoke();
        return;
    }
    const auto viewport = [camera](Platform::Vector3 world) {
        return camera ? camera->WorldToViewportPoint(world) : IconFlyGenerator::ScreenToViewport(world);
    };
    const Platform::Vector2 from = viewport(start->GetTransform().Position());
    const Platform::Vector2 to = viewport(end->GetTransform().Position());
    // The callback may run many frames later, so it holds an ObjectPtr and checks it instead of
    // capturing this.
    generator->Generate(from, to, [caller = Platform::ObjectPtr<IconFlyCaller>(this)] {
        if (IconFlyCaller* alive = caller.Get()) alive->actionDone.Invoke();
    });
}

}  // namespace Packs::IconFly
