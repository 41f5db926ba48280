// Anchor and offset arithmetic of UI rectangles.
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"

namespace Platform {

namespace {
// Computes rectangles from anchors, which are fractions of the parent's size, plus a size delta
// and a position. GetRect works the size out anew up the chain of parents, ending at g_canvasSize
// where a parent has no RectTransform, so a new canvas size shows at the next read. Components
// hear of it only when CheckDimensions finds a size different from the last one it stored.
Vector2 g_canvasSize = RectTransform::kReferenceResolution;

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Vector2 RectTransform::CanvasSize() { return g_canvasSize; }
void RectTransform::SetCanvasSize(Vector2 size) { g_canvasSize = size; }

const RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->GetRect().Size() : g_canvasSize;
}

Vector2 RectTransform::OffsetMin() const { return _anchoredPosition - Mul(_sizeDelta, _pivot); }

Vector2 RectTransform::OffsetMax() const { return _anchoredPosition + Mul(_sizeDelta, Vector2{1, 1} - _pivot); }

// Moves the lower left corner while OffsetMax stays put: with pivot 0.5, raising it by 10 takes 10
// off the size delta and adds 5 to the position.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Mul(offset, Vector2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Mul(offset, _pivot);
}

Rect RectTransform::GetRect() const {
    const Vector2 size = Mul(ParentSize(), _anchorMax - _anchorMin) + _sizeDelta;
    // The origin is the pivot: width 200 with pivot 0.5 starts at x -100.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::RectInParent() const {
    const Vector2 parentSize = ParentSize();
    const Vector2 min = Mul(parentSize, _anchorMin) + OffsetMin();
    const Vector2 max = Mul(parentSize, _anchorMax) + OffsetMax();
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

Rect RectTransform::CanvasRect() const {
    Rect rect = RectInParent();
    if (const RectTransform* parent = ParentRect()) {
        const Rect parentRect = parent->CanvasRect();
        rect.x += parentRect.x;
        rect.y += parentRect.y;
    }
    return rect;
}

void RectTransform::CheckDimensions() {
    const Vector2 size = GetRect().Size();
    if (size == _lastSize) return;
    // Stored before the callbacks, so a nested check at the same size does not notify again.
    _lastSize = size;
    SceneObject& owner = Owner();
    for (size_t i = 0; i < owner.ComponentCount(); ++i) owner.ComponentAt(i).OnRectTransformDimensionsChange();
}

}  // namespace Platform
