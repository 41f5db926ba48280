// A shared behaviour that button template helpers hand their pointer events to; one asset
// serves any number of buttons.
#pragma once

#include "platform/core/Asset.h"

namespace Packs::Popup::ButtonTemplateHelper {

class ButtonTemplateHelper;

class ButtonTemplateElement : public Platform::Asset {
public:
    // Each is called with the helper that forwards the event, whether or not the button is
    // interactable; the element decides.
    virtual void OnPointerDown(ButtonTemplateHelper& helper) = 0;
    virtual void OnPointerUp(ButtonTemplateHelper& helper) = 0;
    virtual void OnPointerClick(ButtonTemplateHelper& helper) = 0;
    // The helper's object was switched off.
    virtual void OnViewDisable(ButtonTemplateHelper& helper) = 0;
};

}  // namespace Packs::Popup::ButtonTemplateHelper
