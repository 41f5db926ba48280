// Following the camera's view of the play area with the display's rectangle.
#include "screens/PlayAreaView.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/widgets/Canvas.h"

namespace Screens {

using Platform::Rect;
using Platform::Vector2;

// Maps the world area seen by the camera to a canvas rectangle and lays the owner's rectangle over
// it. LateUpdate asks AreaOnCanvas, which projects two opposite corners through WorldToCanvas,
// then moves the result into the parent's space and writes it to the RectTransform. Nothing is
// cached, so a changed camera or window is picked up at the next call.
Vector2 WorldToCanvas(const Platform::Camera& camera, Platform::Vector3 world) {
    return Platform::Canvas::ScreenToCanvasPoint(camera.WorldToScreenPoint(world));
}

Rect PlayAreaView::AreaOnCanvas() const {
    const Vector2 canvas = Platform::RectTransform::CanvasSize();
    const Platform::Camera* view = camera.Get();
    if (!view) return {0, 0, std::min(canvas.x, maxWidth), canvas.y};
    const Vector2 low = WorldToCanvas(*view, {worldArea.x, worldArea.y, 0});
    const Vector2 high = WorldToCanvas(*view, {worldArea.x + worldArea.width, worldArea.y + worldArea.height, 0});
    const float left = std::max(0.0f, std::min(low.x, high.x));
    const float right = std::min(canvas.x, std::max(low.x, high.x));
    const float bottom = std::max(0.0f, std::min(low.y, high.y));
    const float top = std::min(canvas.y, std::max(low.y, high.y));
    // An area wholly off the canvas gives right below left, so the width stops at 0. With left
    // 100, right 1700 and maxWidth 1200, the width is 1200 and x becomes (1800 - 1200) / 2 = 300.
    const float width = std::min(std::max(0.0f, right - left), maxWidth);
    return {(left + right - width) / 2, bottom, width, std::max(0.0f, top - bottom)};
}

void PlayAreaView::LateUpdate() {
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    if (!rect) return;
    Rect area = AreaOnCanvas();
    // The rectangle is set in its parent's space.
    if (const Platform::SceneObject* parent = Owner().Parent()) {
        if (const auto* parentRect = parent->GetComponent<Platform::RectTransform>()) {
            const Rect outer = parentRect->CanvasRect();
            area.x -= outer.x;
            area.y -= outer.y;
        }
    }
    // With anchors and pivot at the bottom left, the anchored position is that corner and the size
    // delta is the full size.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition(area.Min());
    rect->SetSizeDelta(area.Size());
}

}  // namespace Screens
