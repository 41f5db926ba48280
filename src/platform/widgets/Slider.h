// A control that picks a value in a range by pressing or dragging along its track.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"

namespace Platform {


enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // The fill grows from the start of the track; the handle sits at the value. Both are
    // optional; the handle's parent (or else the fill's) is the track the pointer is read on.
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // Keeps the value inside the new range (raising the change events when it moves).
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);

    float Value() const { return _value; }
    // Clamped (and rounded for whole numbers); raises the change events when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 along the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Raised with the new value: the editor-bound event first, then the code event.
    BoundEvent<float> onValueChanged;
    Event<float> OnValueChanged;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateDrag(const PointerEventData& data);
    void UpdateVisuals();
    bool Horizontal() const { return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft; }
    bool Reversed() const { return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom; }
    RectTransform* Track() const;

    ObjectPtr<RectTransform> _fillRect;
    ObjectPtr<RectTransform> _handleRect;
    SliderDirection _direction = SliderDirection::LeftToRight;
    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Vector2 _offset;  // where on the handle it was grabbed, so it does not jump
};

}  // namespace Platform
