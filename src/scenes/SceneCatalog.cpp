// The scene builders: each creates its objects, sets their fields and wires their events.
#include "scenes/SceneCatalog.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace BrickVolley {

namespace {
void BuildMain(Platform::Scene& scene) {
    auto& cameraObject = Platform::SceneObject::CreateIn(scene, "Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.SetOrthographicSize(9.6f);
}
}  // namespace

void RegisterScenes(Platform::Engine& engine) { engine.RegisterScene(kMainSceneName, BuildMain); }

}  // namespace BrickVolley
