// A scrolling area: its content moves under a clipped viewport by dragging (with inertia and an
// elastic edge) or by the wheel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/widgets/EventHandlers.h"

namespace Platform {

class RectTransform;

enum class ScrollMovement {
    Unrestricted,  // the content may go anywhere
    Elastic,       // past the edges it is pulled back
    Clamped,       // it stops at the edges
};

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // The moving rectangle; usually a child of the viewport.
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The visible window (clip it with a RectMask2D); the scroll area's own rectangle unless set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    ScrollMovement MovementType() const { return _movement; }
    void SetMovementType(ScrollMovement movement) { _movement = movement; }
    // Seconds-ish of the pull back past an edge (Elastic).
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float elasticity) { _elasticity = elasticity; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // Share of the speed left after one second of gliding.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    // Canvas units per wheel notch.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float units) { _scrollSensitivity = units; }

    // Canvas units per second of the glide.
    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    // 0..1 on each axis: (0, 1) is the top left of the content, (1, 0) its bottom right.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    // Raised with NormalizedPosition whenever the content moved.
    BoundEvent<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    // Glide and pull back, in real time so lists scroll while the game is paused.
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move to sit inside the view if it were moved by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    bool LocalPointer(Vector2 screen, Vector2& local) const;

    ObjectPtr<RectTransform> _content;
    ObjectPtr<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    ScrollMovement _movement = ScrollMovement::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 60;

    Vector2 _velocity;                 // canvas units per second
    bool _dragging = false;
    Vector2 _pointerStart;             // viewport-local point where the dragging press began
    Vector2 _contentStart;             // content position then
    Vector2 _previousPosition;         // content position at the last LateUpdate
    bool _hasPrevious = false;
};

}  // namespace Platform
