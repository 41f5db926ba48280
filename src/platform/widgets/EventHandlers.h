// Pointer event data and the listener interfaces the event system calls on components.
//
// A component receives an event by implementing the interface. The event system picks the
// object (the topmost hit, or its first ancestor with a listener for that event) and calls every
// enabled listener component on that object, in component order.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Platform {

class SceneObject;

struct PointerEventData {
    Vector2 position;                      // screen pixels (top left, y down)
    Vector2 delta;                         // since the previous pointer event
    Vector2 pressPosition;                 // where the press began
    Vector2 scrollDelta;                   // wheel notches (y > 0 away from the user)
    ObjectPtr<SceneObject> pointerCurrentRaycast;  // the topmost hit now
    ObjectPtr<SceneObject> pointerPress;   // the object that took the press
    ObjectPtr<SceneObject> rawPointerPress;  // the hit when the press began
    ObjectPtr<SceneObject> pointerClick;   // the click listener under the press
    ObjectPtr<SceneObject> pointerDrag;    // the drag listener under the press
    ObjectPtr<SceneObject> pointerEnter;   // the object the pointer is over
    bool eligibleForClick = false;         // a release here still clicks
    bool dragging = false;                 // a drag began
    bool useDragThreshold = true;          // a drag begins only past the threshold
    int clickCount = 0;                    // presses in quick succession on one object
    double clickTime = 0;                  // real time of the last press
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// Pressed and released over the same object without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// At the press, on the object that would be dragged (it may turn off the threshold).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace Platform
