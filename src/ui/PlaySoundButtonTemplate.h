// The press sound of a button: raised on touch-down, not on release or click.
#pragma once

#include "platform/core/Event.h"
#include "ui/ButtonTemplateElement.h"

namespace Packs::Popup::ButtonTemplateHelper {

class PlaySoundButtonTemplate : public ButtonTemplateElement {
public:
    Platform::BoundEvent<> playSoundEvent;  // editor: wired to a sound asset

    // Raises playSoundEvent when the helper is interactable.
    void OnPointerDown(ButtonTemplateHelper& helper) override;
    void OnPointerUp(ButtonTemplateHelper&) override {}
    void OnPointerClick(ButtonTemplateHelper&) override {}
    void OnViewDisable(ButtonTemplateHelper&) override {}
};

}  // namespace Packs::Popup::ButtonTemplateHelper
