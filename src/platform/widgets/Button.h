// A control that raises its click events when pressed and released over it while interactable.
#pragma once

#include "platform/core/Event.h"
#include "platform/widgets/Selectable.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Raised on each click: the editor-bound event first, then the code event.
    BoundEvent<> onClick;
    Event<> OnClick;

    void OnPointerClick(PointerEventData& data) override;
    // Clicks the button as a person would (does nothing while not interactable).
    void Press();
};

}  // namespace Platform
