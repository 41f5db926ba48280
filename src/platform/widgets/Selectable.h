// Base of the controls (button, slider): interactable switch, pressed and hover state, and the
// colour tint of its target graphic for each state.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/widgets/EventHandlers.h"
#include "platform/widgets/Graphic.h"

namespace Platform {


enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.92f, 0.92f, 0.92f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.6f, 0.6f, 0.6f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // The control's own switch; see IsInteractable for the whole answer.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Own switch on, and every canvas group above allows interaction.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }

    bool IsPressed() const { return _pointerDown && IsInteractable(); }
    bool IsPointerInside() const { return _pointerInside; }
    SelectionState CurrentState() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Applies the tint of the current state to the target graphic.
    void ApplyState();

private:
    bool _interactable = true;
    ObjectPtr<Graphic> _targetGraphic;  // found on the same object unless set
    ColorBlock _colors;
    bool _pointerDown = false;          // pressed and not yet released
    bool _pointerInside = false;        // the pointer is over the control
};

}  // namespace Platform
