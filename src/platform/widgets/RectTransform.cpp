// Anchor and offset arithmetic of UI rectangles.
#include "platform/widgets/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Platform {

namespace {
// Size that top-level rectangles are measured against: ParentSize falls back to it when there is
// no parent rectangle.
Vector2 g_canvasSize = RectTransform::kReferenceResolution;

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Vector2 RectTransform::CanvasSize() { return g_canvasSize; }
void RectTransform::SetCanvasSize(Vector2 size) { g_canvasSize = size; }

const RectTransform* RectTransform::ParentRect() const {
    // Looks at the direct parent alone: below a plain object without a RectTransform, a rectangle
    // is measured against the canvas.
    SceneObject* parent = Owner().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->GetRect().Size() : g_canvasSize;
}

Vector2 RectTransform::OffsetMin() const { return _anchoredPosition - Mul(_sizeDelta, _pivot); }

Vector2 RectTransform::OffsetMax() const { return _anchoredPosition + Mul(_sizeDelta, Vector2{1, 1} - _pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
    // The upper-right corner stays put. With pivot 0.5, size 100 and position 0, moving the
    // minimum from -50 to -30 gives size 80 and position 10, and the maximum is still 50.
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
    // With anchors 0 to 1 in a parent 1080 wide, a size delta of -40 gives 1040; with equal
    // anchors the delta is the whole size. Nothing is cached, so each call walks up through the
    // parents.
    const Vector2 size = Mul(ParentSize(), _anchorMax - _anchorMin) + _sizeDelta;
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
    // Only lower-left corners are added up; transform scale and rotation play no part.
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
    // Stored before the calls, so a handler that runs this check again does not get the same size
    // reported twice.
    _lastSize = size;
    // A call may add components (seen) or destroy some (skipped).
    Owner().ForEachComponent([](Component& c) { c.OnRectTransformDimensionsChange(); });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parent = ParentSize();
    // In a parent 1080 wide with anchors 0 to 1, a size of 1000 stores -80. The result holds for
    // the parent's present size and changes when the parent does.
    if (axis == Axis::Horizontal) _sizeDelta.x = size - parent.x * (_anchorMax.x - _anchorMin.x);
    else _sizeDelta.y = size - parent.y * (_anchorMax.y - _anchorMin.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    if (horizontal) {
        _anchorMin.x = _anchorMax.x = anchor;
        _sizeDelta.x = size;
        // For the right edge with inset 20, size 100 and pivot 0.5 this gives -70, so the
        // rectangle ends 20 units inside the parent's edge.
        _anchoredPosition.x = fromEnd ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
    } else {
        _anchorMin.y = _anchorMax.y = anchor;
        _sizeDelta.y = size;
        _anchoredPosition.y = fromEnd ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
    }
}

Vector2 RectTransform::LocalPivotPosition() const {
    const Rect inParent = RectInParent();
    const RectTransform* parent = ParentRect();
    const Vector2 parentPivot = parent ? parent->_pivot : Vector2{0.5f, 0.5f};
    const Vector2 pivotPoint = inParent.Min() + Mul(inParent.Size(), _pivot);
    return pivotPoint - Mul(ParentSize(), parentPivot);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Taken over first, the move cannot undo this position at the next sync: a recycled list item
    // moved to zero and then placed stays where it was placed.
    TakeOverTransformMove();
    _anchoredPosition = v;
}

void RectTransform::TakeOverTransformMove() {
    // Before the first sync there is no written position to compare with, so a difference would
    // not mean a move.
    if (!_synced) return;
    const Vector3 local = GetTransform().LocalPosition();
    if (local.x == _syncedLocal.x && local.y == _syncedLocal.y) return;
    // Where the pivot would be with a zero anchored position.
    const Vector2 reference = LocalPivotPosition() - _anchoredPosition;
    // The reference does not depend on the anchored position: with reference 100 and a transform
    // at 130, the new position is 30.
    _anchoredPosition = local.XY() - reference;
    // Marks the move as handled; otherwise the next sync would apply it again over a position set
    // since.
    _syncedLocal = local.XY();
}

void RectTransform::SyncTransform() {
    TakeOverTransformMove();
    Transform& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    _syncedLocal = LocalPivotPosition();
    _synced = true;
    // Depth is not part of the layout, so z keeps its value.
    transform.SetLocalPosition({_syncedLocal.x, _syncedLocal.y, local.z});
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Transform& transform = GetTransform();
    const Vector3 origin = transform.Position();
    const Vector3 scale = transform.LossyScale();
    const Rect rect = GetRect();
    const Vector2 local[4] = {{rect.x, rect.y}, {rect.x, rect.y + rect.height}, {rect.x + rect.width, rect.y + rect.height},
                              {rect.x + rect.width, rect.y}};
    // The transform's position is the pivot, which is also the origin of GetRect, so scaled
    // corners are simply added to it. Rotation is not applied.
    for (int i = 0; i < 4; ++i) corners[i] = origin + Vector3(local[i].x * scale.x, local[i].y * scale.y, 0);
}

}  // namespace Platform
