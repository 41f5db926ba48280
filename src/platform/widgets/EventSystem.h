// The UI's input: hit test of the topmost raycast target at the pointer, and pointer down, up,
// click, enter/exit, drag (begin, drag, end) and scroll calls to listener components.
//
// One per scene that has UI; the first enabled one is current. It runs in the input phase of
// each frame (UiLayoutSystem), after the frame's input has been applied, so every Update of the
// frame already sees the UI's reaction.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/widgets/EventHandlers.h"

namespace Platform {

class Canvas;
class Graphic;
class SceneObject;

struct RaycastResult {
    SceneObject* object = nullptr;   // the graphic's object
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;        // the root canvas it is on
};

class EventSystem : public Component {
public:
    static EventSystem* Current();

    // Screen pixels the pointer must travel before a drag begins.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Every raycast target under a screen point, topmost first (canvases in drawing order,
    // later siblings over earlier ones, children over parents).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The topmost object under a screen point, or null.
    SceneObject* Raycast(Vector2 screenPoint) const;
    // Whether a UI element is under the pointer now (the game's press test). A press that a UI
    // element took this frame counts as over the UI for the rest of the frame, even when its
    // click removed that element (a quick tap on a close button does not reach the field).
    bool IsPointerOverUi() const;
    // Whether any event system is current and the pointer is over its UI.
    static bool PointerOverUi();
    // Whether this frame's press went through the UI to the world behind it: the current event
    // system took it and no UI element was under it. A press taken before that system was enabled
    // (in another scene) does not count. With no event system every press is the world's.
    static bool PointerPressedOnWorld();

    // Handles this frame's pointer events and wheel; run by the UI's input phase.
    void Process();

    const PointerEventData& PointerData() const { return _data; }
    // The object holding the press, and the one being dragged (null when none).
    SceneObject* PressedObject() const { return _data.pointerPress.Get(); }
    SceneObject* DraggedObject() const { return _data.dragging ? _data.pointerDrag.Get() : nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);
    void Scroll(Vector2 notches);
    void UpdateHover(SceneObject* hit);

    PointerEventData _data;                       // the one pointer's state
    bool _pressing = false;                       // between a pointer down and up
    uint64_t _uiPressFrame = 0;                   // the last frame a press landed on the UI
    uint64_t _worldPressFrame = 0;                // the last frame a press landed on no UI
    float _dragThreshold = 10;                    // screen pixels
    std::vector<ObjectPtr<SceneObject>> _hovered; // the hit and its ancestors, as entered
};

}  // namespace Platform
