// The rectangle of a UI object: anchors in its parent's rectangle, pivot, position and size delta.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

struct Rect {
    float x = 0;       // left edge
    float y = 0;       // bottom edge
    float width = 0;
    float height = 0;
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    static constexpr Vector2 kReferenceResolution{1080, 1920};

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) { _anchorMin = min; _anchorMax = max; }
    void SetPivot(Vector2 v) { _pivot = v; }
    // Wins over a move of the transform made before it in the same frame (see SyncTransform).
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }

    // Lower-left corner relative to the lower-left anchor; upper-right relative to the upper-right.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle relative to the pivot, in reference units.
    Rect GetRect() const;
    // The rectangle in the parent's rectangle space (origin at the parent's lower-left corner).
    Rect RectInParent() const;
    // The rectangle in canvas space (origin at the canvas's lower-left corner).
    Rect CanvasRect() const;
    // The parent's size: its RectTransform's, or the canvas's at the top.
    Vector2 ParentSize() const;

    // Canvas size at the top of every UI tree; the UI layer sets it from the screen.
    static Vector2 CanvasSize();
    static void SetCanvasSize(Vector2 size);

    // Calls OnRectTransformDimensionsChange on the object's components when the size changed
    // since the last check. The UI layout phase runs it every frame.
    void CheckDimensions();

    // Layout helpers (they only change the fields above).
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };
    Vector2 Size() const { return GetRect().Size(); }
    // Sets the size along axis, keeping the anchors (size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Where the pivot sits relative to the parent's pivot, in the parent's units: the
    // transform's local position under a canvas.
    Vector2 LocalPivotPosition() const;

    // The transform follows the rectangle: its local position becomes LocalPivotPosition. A move
    // of the transform by other code since the last call is taken over first, as a new anchored
    // position, unless the anchored position was set after the move. The UI layout phase runs it
    // for every object under a canvas.
    void SyncTransform();
    // World positions of the corners (bottom left, top left, top right, bottom right) from the
    // transform, valid after the last sync.
    void GetWorldCorners(Vector3 corners[4]) const;

private:
    const RectTransform* ParentRect() const;
    // A move of the transform since the last sync becomes the anchored position now.
    void TakeOverTransformMove();

    Vector2 _anchorMin{0.5f, 0.5f};      // lower-left anchor, fraction of the parent
    Vector2 _anchorMax{0.5f, 0.5f};      // upper-right anchor, fraction of the parent
    Vector2 _pivot{0.5f, 0.5f};          // the rectangle's own origin, fraction of its size
    Vector2 _anchoredPosition;           // pivot relative to the anchors' reference point
    Vector2 _sizeDelta{100, 100};        // size beyond the anchors' span
    Vector2 _lastSize{-1, -1};           // for CheckDimensions
    Vector2 _syncedLocal;                // the local position SyncTransform wrote last
    bool _synced = false;                // SyncTransform has run
};

}  // namespace Platform
