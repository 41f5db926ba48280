// Sits next to a button and passes its pointer events to the shared template elements, so
// every button gets the same press sound and zoom.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/widgets/EventHandlers.h"
#include "platform/widgets/Selectable.h"

namespace Packs::Popup::ButtonTemplateHelper {

class ButtonTemplateElement;

class ButtonTemplateHelper : public Platform::Component,
                             public Platform::IPointerDownHandler,
                             public Platform::IPointerUpHandler,
                             public Platform::IPointerClickHandler {
public:
    std::vector<ButtonTemplateElement*> elements;  // editor: called in order; an empty entry is logged

    // The control on the same object (a button, a slider), looked up on first use; null if none.
    Platform::Selectable* Selectable();
    // True without a control; otherwise whether the control accepts input now.
    bool Interactable();
    // Sets the control's own switch; nothing without a control.
    void SetInteractable(bool on);

    // From the UI's event system; the data is not used by the elements.
    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;
    void OnPointerClick(Platform::PointerEventData& data) override;
    // The same without event data, for editor-bound events.
    void TriggerOnPointDown();
    void TriggerOnPointUp();
    void TriggerOnPointClick();

    void OnDisable() override;

private:
    template <class Call>
    void ForEachElement(Call call, bool withContext);

    Platform::ObjectPtr<Platform::Selectable> _selectable;  // see Selectable
};

}  // namespace Packs::Popup::ButtonTemplateHelper
