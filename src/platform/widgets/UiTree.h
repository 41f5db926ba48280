// Where UI objects are on screen: a walk of a canvas's tree in drawing order with each object's
// screen rectangle, clip, group alpha and interaction flags.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"

namespace Platform {

class Canvas;
class RectTransform;
class SceneObject;

struct UiNode {
    SceneObject* object = nullptr;
    const RectTransform* rect = nullptr;  // null for plain objects (they only group)
    Vector2 pivot;                        // the pivot in canvas units
    Vector2 scale{1, 1};                  // the scale down to here
    ScreenRect screen;                    // the rectangle on screen
    ScreenRect clip;                      // valid when clipped
    bool clipped = false;
    float alpha = 1;                      // groups' alpha multiplied
    bool interactable = true;             // every group above allows interaction
    bool blocksRaycasts = true;           // every group above lets the hit test see it
    float scaleFactor = 1;                // screen pixels per canvas unit at the canvas

    // Screen pixels per canvas unit here, along x and y.
    Vector2 PixelsPerUnit() const { return {std::fabs(scale.x) * scaleFactor, std::fabs(scale.y) * scaleFactor}; }
    // Whether a screen point is inside the rectangle and its clip.
    bool Hits(Vector2 screenPoint) const {
        return screen.Contains(screenPoint) && (!clipped || clip.Contains(screenPoint));
    }
};

class UiTree {
public:
    using Visitor = std::function<void(const UiNode&)>;

    // Every active object of the canvas, parents before children, children in sibling order.
    static void Walk(const Canvas& canvas, const Visitor& visit);
    // The node of one object under its root canvas; nothing outside any canvas or when inactive.
    static std::optional<UiNode> Locate(const SceneObject& object);
    // Root canvases of the loaded scenes that are enabled, in drawing order (last on top),
    // written over into; a caller that keeps its list from frame to frame allocates nothing.
    static void RootCanvases(std::vector<Canvas*>& into);
    // Transforms follow the rectangles of every object under the canvas.
    static void SyncTransforms(const Canvas& canvas);
    // A screen point in a rectangle's own space (canvas units from its pivot, y up); false
    // outside any canvas.
    static bool ScreenToLocalPoint(const RectTransform& rect, Vector2 screen, Vector2& local);
    // The screen point at the centre of an object's rectangle (for scripted input).
    static std::optional<Vector2> ScreenCenter(const SceneObject& object);
};

}  // namespace Platform
