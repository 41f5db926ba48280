// Scroll positions, drags, wheel steps, inertia and the elastic pull back.
#include "platform/widgets/ScrollRect.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiTree.h"

namespace Platform {

namespace {
// How far past an edge a drag may pull, shrinking as it goes.
float RubberDelta(float overStretching, float viewSize) {
    // Avoids dividing by zero for a view that has no size yet.
    if (viewSize <= 0) return 0;
    // The result nears viewSize but does not reach it. In a view of 1000, a pull of 100 gives
    // about 52 and a pull of 1000 about 355. The sign of the pull is kept.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from current to target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates e to the power -x, which stays between 0 and 1 for long frames too, so a large
    // dt does not make the spring blow up.
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // True when the step passed the target from either side, or started on it: the value lands on
    // the target and stops.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* set = _viewport.Get()) return set;
    return Owner().GetComponent<RectTransform>();
}

// Both bounds are in the viewport's parent-free frame: canvas units of the viewport's rectangle
// space, with the content placed by its arithmetic (not by transforms, which lag a frame).
ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = Viewport();
    if (!view) return {};
    const Rect rect = view->GetRect();
    return {rect.Min(), rect.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* content = _content.Get();
    const RectTransform* view = Viewport();
    if (!content || !view) return {};
    const Rect inParent = content->RectInParent();
    // The content is a child of the viewport: shift from its lower-left corner to its pivot.
    const Vector2 viewSize = view->GetRect().Size();
    // For a view 400 wide with pivot 0.5 the shift is 200, so content starting at the view's left
    // edge gets -200, the same as the view's own minimum.
    const Vector2 shift{viewSize.x * view->Pivot().x, viewSize.y * view->Pivot().y};
    return {inParent.Min() - shift, inParent.Max() - shift};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movement == ScrollMovement::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    // Shifts a copy of the bounds, so callers can test a position before setting it. The result is
    // the further move that brings the content back within its limits, zero when none is needed.
    content.min += delta;
    content.max += delta;
    auto axis = [](float viewMin, float viewMax, float min, float max) {
        // Content smaller than the view rests against its top (or left) edge.
        if (max - min < viewMax - viewMin) return 0.0f;
        // For a view from 0 to 100, content from 10 to 300 leaves a gap at the start and gives
        // -10; content from -250 to 90 leaves one at the end and gives 10.
        if (min > viewMin) return viewMin - min;
        if (max < viewMax) return viewMax - max;
        return 0.0f;
    };
    if (_horizontal) {
        if (content.Size().x < view.Size().x) offset.x = view.min.x - content.min.x;
        else offset.x = axis(view.min.x, view.max.x, content.min.x, content.max.x);
    }
    if (_vertical) {
        // Short content is handled here, since the lambda returns 0 for it. It is pinned to the
        // top, as a list reads downwards, while the x axis pins it to the left.
        if (content.Size().y < view.Size().y) offset.y = view.max.y - content.max.y;
        else offset.y = axis(view.min.y, view.max.y, content.min.y, content.max.y);
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    Vector2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    // Listeners hear of real changes only, so one that sets the same position again does not start
    // a loop.
    if (position == current) return;
    content->SetAnchoredPosition(position);
    onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vector2 result;
    const float hidden[2] = {content.Size().x - view.Size().x, content.Size().y - view.Size().y};
    // 0 shows the left or bottom end and 1 the right or top. With a view 600 high from 0 and
    // content 1000 high from -400, y is 400 / 400 = 1. Content that fits reports left and top,
    // where CalculateOffset rests it.
    result.x = hidden[0] > 0 ? (view.min.x - content.min.x) / hidden[0] : 0.0f;
    result.y = hidden[1] > 0 ? (view.min.y - content.min.y) / hidden[1] : 1.0f;
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    Vector2 target = content->AnchoredPosition();
    const float hiddenX = bounds.Size().x - view.Size().x;
    const float hiddenY = bounds.Size().y - view.Size().y;
    // Moves by the difference between the wanted and present minimum, so the content's anchors and
    // pivot do not matter. With the view at 0, 400 hidden and a position of 0.25, the minimum
    // should be -100; if it is -400, the content moves by 300.
    if (hiddenX > 0) target.x += (view.min.x - hiddenX * Mathf::Clamp01(position.x)) - bounds.min.x;
    if (hiddenY > 0) target.y += (view.min.y - hiddenY * Mathf::Clamp01(position.y)) - bounds.min.y;
    SetContentPosition(target);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({NormalizedPosition().x, value}); }

bool ScrollRect::LocalPointer(Vector2 screen, Vector2& local) const {
    const RectTransform* view = Viewport();
    return view && UiTree::ScreenToLocalPoint(*view, screen, local);
}

// Stops a running glide; content past an elastic edge still springs back until a drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    // From where the press began: a flick that crosses the drag threshold within one move still
    // carries the list its whole length.
    if (!IsActiveAndEnabled() || !_content || !LocalPointer(data.pressPosition, _pointerStart)) return;
    // OnDrag works from this start and the pointer's start instead of adding up moves, so clamping
    // along the way leaves no drift.
    _contentStart = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    Vector2 local;
    if (!_dragging || !_content || !LocalPointer(data.position, local)) return;
    Vector2 position = _contentStart + (local - _pointerStart);
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    // Puts the content exactly at the edge; the elastic case then lets part of the pull through.
    // The offset points back inside, hence the subtraction: in a view of 1000, 100 too far gives
    // an offset of -100 and ends about 52 past the edge.
    position += offset;
    if (_movement == ScrollMovement::Elastic) {
        const Bounds view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentPosition(position);
}

// The velocity is kept, and LateUpdate turns it into the glide after release.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !_content) return;
    Vector2 delta = data.scrollDelta;
    // A vertical-only list scrolls with either wheel axis.
    if (_vertical && !_horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (_horizontal && !_vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    // The wheel turned away from the user shows what is above: the content goes down.
    Vector2 position = _content->AnchoredPosition() + Vector2{delta.x, -delta.y} * _scrollSensitivity;
    // Elastic lists are clamped here too, so a wheel step does not stretch them past an edge.
    if (_movement == ScrollMovement::Clamped || _movement == ScrollMovement::Elastic) {
        position += CalculateOffset(position - _content->AnchoredPosition());
    }
    _velocity = {};
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    // Unscaled time keeps lists moving when the game's time scale is zero. The check below also
    // protects the division by dt.
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    const Vector2 offset = CalculateOffset({});
    if (!_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? _velocity.x : _velocity.y;
            const float off = axis == 0 ? offset.x : offset.y;
            // Chosen per axis, so one can spring back while the other glides. The spring starts
            // with the glide's velocity, which carries a flick smoothly into the edge.
            if (_movement == ScrollMovement::Elastic && off != 0) {
                p = SmoothDamp(p, p + off, v, _elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (_inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.1, a speed of 1000 falls to 100 in a second.
                v *= std::pow(_decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // A glide step may cross the edge, so it is cut back and that axis stops.
        if (_movement == ScrollMovement::Clamped) {
            const Vector2 clampOffset = CalculateOffset(position - content->AnchoredPosition());
            position += clampOffset;
            if (clampOffset.x != 0) _velocity.x = 0;
            if (clampOffset.y != 0) _velocity.y = 0;
        }
        SetContentPosition(position);
    }
    if (_dragging && _inertia && _hasPrevious) {
        const Vector2 now = content->AnchoredPosition();
        const Vector2 measured = (now - _previousPosition) / dt;
        // Smooths the measured speed: a frame of 0.02 s takes in 20 percent of the new value, and
        // frames of 0.1 s or more take all of it. Holding still before release lets the speed
        // fade, so the list is not flung.
        _velocity = Vector2::Lerp(_velocity, measured, std::min(1.0f, dt * 10));
    }
    // Recorded on frames without a drag too, so a drag's first measurement spans a single update.
    _previousPosition = content->AnchoredPosition();
    _hasPrevious = true;
}

void ScrollRect::OnDisable() {
    // A drag left set here would keep LateUpdate from springing or gliding after the list is
    // enabled again.
    _dragging = false;
    _velocity = {};
}

}  // namespace Platform
