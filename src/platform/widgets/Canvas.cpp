// Canvas scaling, placement of the root and drawing of the tree.
#include "platform/widgets/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiTree.h"

namespace Platform {

// Fits a fixed reference resolution to the screen with one uniform scale, gives the root object
// the matching rectangle and transform, and draws the tree below it. ScaleFactor and CanvasSizeFor
// take the same smaller ratio, so canvas size times scale gives back the screen size. PlaceRoot
// reads the size that UpdateCanvasSize stored in RectTransform, so that size has to be current
// before the root is placed. Changing the mode or the camera reports a new drawing order, because
// Queue depends on both.
void Canvas::SetRenderMode(CanvasRenderMode mode) {
    _renderMode = mode;
    MarkOrderChanged();
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
    MarkOrderChanged();
}

RenderQueue Canvas::Queue() const {
    // Camera mode without a camera counts as an overlay, the same fallback PlaceRoot uses, so
    // queue and placement agree.
    return _renderMode == CanvasRenderMode::ScreenSpaceCamera && _worldCamera ? RenderQueue::World : RenderQueue::Overlay;
}

void Canvas::Awake() {
    if (!Owner().GetComponent<RectTransform>()) Owner().AddComponent<RectTransform>();
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* up = Owner().Parent(); up; up = up->Parent()) {
        if (up->GetComponent<Canvas>()) return false;
    }
    return true;
}

float Canvas::ScaleFactor() {
    const Vector2 reference = RectTransform::kReferenceResolution;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // A screen without area gives 1, which keeps the divisions by the scale in the point
    // conversions finite.
    if (w <= 0 || h <= 0) return 1;
    return std::min(w / reference.x, h / reference.y);
}

Vector2 Canvas::CanvasSizeFor(int screenWidth, int screenHeight) {
    const Vector2 reference = RectTransform::kReferenceResolution;
    if (screenWidth <= 0 || screenHeight <= 0) return reference;
    // The smaller ratio leaves the other axis longer than the reference: 540 x 1200 against 1080 x
    // 1920 gives min(0.5, 0.625) = 0.5 and a canvas of 1080 x 2400.
    const float scale = std::min(screenWidth / reference.x, screenHeight / reference.y);
    return {screenWidth / scale, screenHeight / scale};
}

void Canvas::UpdateCanvasSize() { RectTransform::SetCanvasSize(CanvasSizeFor(Screen::Width(), Screen::Height())); }

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) {
    const float scale = ScaleFactor();
    // The flip happens in pixels, before scaling: at height 1200 and scale 0.5, y = 200 becomes
    // (1200 - 200) / 0.5 = 2000.
    return {screen.x / scale, (static_cast<float>(Screen::Height()) - screen.y) / scale};
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvas) {
    const float scale = ScaleFactor();
    return {canvas.x * scale, static_cast<float>(Screen::Height()) - canvas.y * scale};
}

Canvas* Canvas::FindRootCanvas(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        // Keeps overwriting on the way up, so the outermost canvas wins over nested ones.
        if (Canvas* canvas = at->GetComponent<Canvas>()) found = canvas;
    }
    return found;
}

void Canvas::PlaceRoot() {
    RectTransform* rect = Owner().GetComponent<RectTransform>();
    if (!rect) return;
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    Transform& transform = GetTransform();
    const Vector2 size = RectTransform::CanvasSize();
    const Camera* camera = _worldCamera.Get();
    if (_renderMode == CanvasRenderMode::ScreenSpaceCamera && camera) {
        const Vector3 eye = camera->GetTransform().Position();
        // Spreads the camera's full view height over the canvas height: an orthographic size of 5
        // and a height of 1920 give 10 / 1920 world units per canvas unit.
        const float unitsPerCanvasUnit = size.y > 0 ? 2 * camera->OrthographicSize() / size.y : 1.0f;
        transform.SetPosition({eye.x, eye.y, eye.z + _planeDistance});
        transform.SetLocalScale({unitsPerCanvasUnit, unitsPerCanvasUnit, unitsPerCanvasUnit});
    } else {
        // Overlay world space is screen pixels with y up.
        const float scale = ScaleFactor();
        transform.SetPosition({Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0});
        transform.SetLocalScale({scale, scale, scale});
    }
}

void Canvas::Render(RenderContext& context) {
    if (!IsRootCanvas()) return;
    RenderDevice& device = context.device;
    UiTree::Walk(*this, [&](const UiNode& node) {
        node.object->ForEachComponent<Graphic>([&](Graphic& graphic) {
            if (!graphic.IsActiveAndEnabled() || node.alpha <= 0) return;
            if (node.clipped) {
                // Leaves before PushClip, so each push keeps its matching pop.
                if (node.clip.IsEmpty() || !node.clip.Overlaps(node.screen)) return;
                device.PushClip(node.clip);
            }
            graphic.Draw(device, node);
            if (node.clipped) device.PopClip();
        });
    });
}

}  // namespace Platform
