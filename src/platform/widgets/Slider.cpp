// Slider values, pointer tracking along the track and the fill and handle layout.
#include "platform/widgets/Slider.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiTree.h"

namespace Platform {

// Maps pointer positions to a value and the value to anchors of the fill and the handle. A press
// or drag goes through UpdateDrag, which reads a fraction along the track and passes it by
// SetNormalizedValue to Set; there it is clamped, stored, shown and announced, in that order.
// Direction and range enter only at the two ends of that path, in UpdateDrag and UpdateVisuals, so
// the stored value stays in range units.
void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    Set(_value, true);
    // Set returns early when the value did not move, yet its place on the track may have: 0.5 is
    // halfway along 0..1 but a quarter of 0..2.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
}

float Slider::Clamp(float value) const {
    // The limits are sorted, so a range given as 10 to 0 still clamps to 0..10.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    value = Mathf::Clamp(value, lo, hi);
    return _wholeNumbers ? Mathf::Round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    // Compared after clamping, so dragging on past an end raises no more events. Listeners run
    // last and already find the new value and layout in place.
    if (clamped == _value) return;
    _value = clamped;
    UpdateVisuals();
    if (!notify) return;
    onValueChanged.Invoke(_value);
    OnValueChanged.Invoke(_value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    if (Mathf::Approximately(_minValue, _maxValue)) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(Mathf::LerpUnclamped(_minValue, _maxValue, Mathf::Clamp01(normalized))); }

RectTransform* Slider::Track() const {
    // The handle's parent is tried before the fill's. A part with no parent, or whose parent has
    // no rectangle, is passed over, and the slider's own rectangle is the last resort.
    for (const ObjectPtr<RectTransform>& part : {_handleRect, _fillRect}) {
        if (RectTransform* rect = part.Get(); rect && rect->Owner().Parent()) {
            if (auto* track = rect->Owner().Parent()->GetComponent<RectTransform>()) return track;
        }
    }
    return Owner().GetComponent<RectTransform>();
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* track = Track();
    Vector2 local;
    if (!track || !UiTree::ScreenToLocalPoint(*track, data.position, local)) return;
    const Rect rect = track->GetRect();
    const int axis = Horizontal() ? 0 : 1;
    const float length = axis == 0 ? rect.width : rect.height;
    if (length <= 0) return;
    // The rectangle's x and y are its low edges measured from the pivot. On a track 200 wide
    // starting at -100, a point at 50 with no offset gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    const float at = (axis == 0 ? local.x - _offset.x - rect.x : local.y - _offset.y - rect.y) / length;
    SetNormalizedValue(Reversed() ? 1 - at : at);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(data);
    _offset = {};
    RectTransform* handle = _handleRect.Get();
    const std::optional<UiNode> node = handle ? UiTree::Locate(handle->Owner()) : std::nullopt;
    Vector2 local;
    if (node && node->Hits(data.position) && UiTree::ScreenToLocalPoint(*handle, data.position, local)) {
        // A press on the handle leaves the value alone and keeps the distance from its centre,
        // which later drags subtract. A press elsewhere moves the value at once, with the offset
        // at zero.
        _offset = local - handle->GetRect().Center();
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly instead of through Set, so enabling raises no events.
    _value = Clamp(_value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    // With n at 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, the fill spans
    // 0.7 to 1 and the handle sits at 0.7.
    const float start = Reversed() ? 1 - n : 0;
    const float end = Reversed() ? 1 : n;
    const float handleAt = Reversed() ? 1 - n : n;
    if (RectTransform* fill = _fillRect.Get()) {
        if (Horizontal()) fill->SetAnchors({start, 0}, {end, 1});
        else fill->SetAnchors({0, start}, {1, end});
    }
    if (RectTransform* handle = _handleRect.Get()) {
        if (Horizontal()) handle->SetAnchors({handleAt, 0}, {handleAt, 1});
        else handle->SetAnchors({0, handleAt}, {1, handleAt});
    }
}

}  // namespace Platform
