// Hit testing over the canvases and the pointer's press, click, drag and hover rules.
#include "platform/widgets/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/UiTree.h"

namespace Platform {

namespace {
// Turns the frame's queued pointer events into enter, exit, down, up, click, drag and scroll calls
// on UI components. Process replays the events in order; Press records in _data which objects own
// the press, click and drag, Move and Release act on that record, and Release clears most of it.
// Hit testing walks the canvases from the front, and each event then climbs from the hit to the
// nearest ancestor listening for it. Objects are held through ObjectPtr because a listener may
// destroy them between two steps.
ObjectPtr<EventSystem> g_current;
constexpr double kMultiClickSeconds = 0.3;

template <class H>
bool HasListener(const SceneObject& object) {
    bool found = false;
    // Each visit overwrites found, so the result relies on the loop ending once the callback
    // returns false.
    object.ForEachComponent([&found](Component& c) {
        found = c.IsActiveAndEnabled() && ComponentCast<H>(c);
        return !found;
    });
    return found;
}

// The first object from start upwards with an enabled listener of kind H.
template <class H>
SceneObject* FindListener(SceneObject* start) {
    for (SceneObject* at = start; at; at = at->Parent()) {
        if (!at->IsDestroyed() && HasListener<H>(*at)) return at;
    }
    return nullptr;
}

// Calls every enabled listener of kind H on target; listeners may change the tree meanwhile.
template <class H, class Call>
void Execute(SceneObject* target, Call call) {
    if (!target || target->IsDestroyed()) return;
    // Listeners are collected before the first call, so one that adds or removes components does
    // not disturb the iteration. Each is checked again just before its own call, since an earlier
    // listener may have destroyed or disabled it.
    std::vector<ObjectPtr<Component>> listeners;
    target->ForEachComponent([&listeners](Component& c) {
        if (c.IsActiveAndEnabled() && ComponentCast<H>(c)) listeners.emplace_back(&c);
    });
    for (const ObjectPtr<Component>& weak : listeners) {
        Component* c = weak.Get();
        if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    }
}
}  // namespace

EventSystem* EventSystem::Current() {
    // A cached system that is disabled is passed over, and the lookup below replaces it with the
    // first active one, or with null.
    if (EventSystem* current = g_current.Get(); current && current->IsActiveAndEnabled()) return current;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    g_current = engine->ActiveOfType<EventSystem>().First();
    return g_current.Get();
}

void EventSystem::OnEnable() {
    // The first system enabled stays current; a later one does not displace it.
    if (!g_current.Get()) g_current = this;
}

// Forgets a press or drag in progress without sending up, exit or end-drag events; a release that
// arrives later is then ignored by Release.
void EventSystem::OnDisable() {
    if (g_current.Get() == this) g_current = nullptr;
    _hovered.clear();
    _pressing = false;
    _data = {};
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    std::vector<Canvas*> canvases;
    UiTree::RootCanvases(canvases);
    // Both levels are reversed because what is drawn later lies on top: canvases A (a1, a2) and B
    // (b1) give b1, a2, a1.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<RaycastResult> inCanvas;
        UiTree::Walk(*canvas, [&](const UiNode& node) {
            if (!node.blocksRaycasts || !node.Hits(screenPoint)) return;
            node.object->ForEachComponent<Graphic>([&](Graphic& graphic) {
                if (graphic.IsActiveAndEnabled() && graphic.RaycastTarget()) inCanvas.push_back({node.object, &graphic, canvas});
            });
        });
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

SceneObject* EventSystem::Raycast(Vector2 screenPoint) const {
    const std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().object;
}

bool EventSystem::IsPointerOverUi() const {
    // The frame stamp keeps a press counted as UI for its whole frame, even when its handler has
    // removed the object that was hit.
    return _uiPressFrame == Time::FrameCount() || Raycast(Input::PointerPosition()) != nullptr;
}

bool EventSystem::PointerOverUi() {
    const EventSystem* current = Current();
    return current && current->IsPointerOverUi();
}

bool EventSystem::PointerPressedOnWorld() {
    if (!Input::PointerDown()) return false;
    const EventSystem* current = Current();
    // With no event system, no UI can take the press, so it belongs to the world. Otherwise
    // Process must already have handled this frame's press, since Press sets the stamp.
    return !current || current->_worldPressFrame == Time::FrameCount();
}

void EventSystem::Process() {
    for (const PointerEvent& event : Input::PointerEvents()) {
        switch (event.kind) {
            case PointerEventKind::Down:
                // Moving first brings hover up to date before the press, and cannot drag yet
                // because _pressing is still false. On Up the same order delivers the last stretch
                // of a drag before it ends.
                Move(event.position);
                Press(event.position);
                break;
            case PointerEventKind::Move:
                Move(event.position);
                break;
            case PointerEventKind::Up:
                Move(event.position);
                Release(event.position);
                break;
        }
    }
    // The UI may move under a resting mouse; touches have no hover.
    if (Input::PointerEvents().empty() && !Input::PointerIsTouch()) UpdateHover(Raycast(Input::PointerPosition()));
    if (Input::Wheel() != Vector2{}) Scroll(Input::Wheel());
}

void EventSystem::Press(Vector2 position) {
    _pressing = true;
    _data.position = position;
    _data.pressPosition = position;
    _data.delta = {};
    _data.eligibleForClick = true;
    _data.useDragThreshold = true;
    _data.dragging = false;
    SceneObject* hit = Raycast(position);
    _data.pointerCurrentRaycast = hit;
    if (hit) _uiPressFrame = Time::FrameCount();
    else _worldPressFrame = Time::FrameCount();
    SceneObject* down = FindListener<IPointerDownHandler>(hit);
    // An object that only listens for clicks still becomes the press owner, so it gets the up
    // event and can be cancelled by a drag.
    SceneObject* press = down ? down : FindListener<IPointerClickHandler>(hit);
    const double now = Time::RealTime();
    // Must run before pointerClick and clickTime are overwritten below. The gap is measured from
    // the previous press, not the first: presses at 10.0, 10.2 and 10.4 s on one object count 1,
    // 2, 3, and one at 10.8 starts again at 1.
    const bool again = press && press == _data.pointerClick.Get() && now - _data.clickTime < kMultiClickSeconds;
    _data.clickCount = again ? _data.clickCount + 1 : 1;
    _data.clickTime = now;
    _data.pointerPress = press;
    _data.rawPointerPress = hit;
    _data.pointerClick = FindListener<IPointerClickHandler>(hit);
    _data.pointerDrag = FindListener<IDragHandler>(hit);
    Execute<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    // Comes after the down listeners and before any movement, so a listener can clear
    // useDragThreshold and have the next Move start the drag at once.
    Execute<IInitializePotentialDragHandler>(_data.pointerDrag.Get(),
                                             [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
}

void EventSystem::Move(Vector2 position) {
    // Needs the old position, so it precedes the assignment below.
    _data.delta = position - _data.position;
    _data.position = position;
    SceneObject* hit = Raycast(position);
    _data.pointerCurrentRaycast = hit;
    UpdateHover(hit);
    if (!_pressing) return;
    SceneObject* drag = _data.pointerDrag.Get();
    if (!drag) return;
    if (!_data.dragging) {
        // Measured from where the press began, so slow movement adds up: with a threshold of 10,
        // three moves of 4 in one direction start the drag on the third.
        const float moved = (position - _data.pressPosition).Magnitude();
        if (_data.useDragThreshold && moved < _dragThreshold) return;
        _data.dragging = true;
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        // A drag taken by another object (a list under a button) cancels the press.
        SceneObject* press = _data.pointerPress.Get();
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            _data.eligibleForClick = false;
            _data.pointerPress = nullptr;
            _data.rawPointerPress = nullptr;
        }
    }
    // The drag object is fetched again because OnBeginDrag may have destroyed it. The move that
    // starts a drag also reports its delta here, while a release at an unchanged position adds no
    // empty drag event.
    if (_data.delta != Vector2{}) Execute<IDragHandler>(_data.pointerDrag.Get(), [this](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::Release(Vector2 position) {
    if (!_pressing) return;
    _data.position = position;
    Execute<IPointerUpHandler>(_data.pointerPress.Get(), [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    // Compares click listeners rather than raw hits, so pressing a button's label and releasing on
    // its background still clicks the button.
    SceneObject* clickTarget = FindListener<IPointerClickHandler>(Raycast(position));
    if (_data.eligibleForClick && clickTarget && clickTarget == _data.pointerClick.Get()) {
        Execute<IPointerClickHandler>(clickTarget, [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    // Sent after up and click, while pointerDrag and dragging still describe the drag.
    if (_data.dragging) Execute<IEndDragHandler>(_data.pointerDrag.Get(), [this](IEndDragHandler& h) { h.OnEndDrag(_data); });
    // pointerClick and clickCount are left in place, because the next Press compares against them
    // to count repeated clicks.
    _pressing = false;
    _data.pointerPress = nullptr;
    _data.rawPointerPress = nullptr;
    _data.pointerDrag = nullptr;
    _data.dragging = false;
    _data.eligibleForClick = false;
    if (Input::PointerIsTouch()) UpdateHover(nullptr);
}

void EventSystem::Scroll(Vector2 notches) {
    _data.scrollDelta = notches;
    SceneObject* target = FindListener<IScrollHandler>(Raycast(Input::PointerPosition()));
    Execute<IScrollHandler>(target, [this](IScrollHandler& h) { h.OnScroll(_data); });
    // Reset so that later pointer events do not carry an old wheel movement.
    _data.scrollDelta = {};
}

void EventSystem::UpdateHover(SceneObject* hit) {
    std::vector<ObjectPtr<SceneObject>> chain;
    // The hit and all its ancestors count as hovered, so moving from one child to its sibling
    // exits the first and enters the second, while their shared parent hears nothing.
    for (SceneObject* at = hit; at; at = at->Parent()) chain.emplace_back(at);
    auto contains = [](const std::vector<ObjectPtr<SceneObject>>& list, SceneObject* object) {
        return std::any_of(list.begin(), list.end(), [object](const ObjectPtr<SceneObject>& p) { return p.Get() == object; });
    };
    // The new state is stored before any listener runs, and the loops use local lists, so a
    // listener that disables this system can clear _hovered without upsetting them.
    const std::vector<ObjectPtr<SceneObject>> previous = std::move(_hovered);
    _hovered = chain;
    _data.pointerEnter = hit;
    for (const ObjectPtr<SceneObject>& left : previous) {
        SceneObject* object = left.Get();
        if (object && !contains(chain, object)) {
            Execute<IPointerExitHandler>(object, [this](IPointerExitHandler& h) { h.OnPointerExit(_data); });
        }
    }
    // Enters run from the outermost object inwards, the reverse of the exits above, which start at
    // the innermost.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SceneObject* object = it->Get();
        if (object && !contains(previous, object)) {
            Execute<IPointerEnterHandler>(object, [this](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
        }
    }
}

}  // namespace Platform
