// The press sound.
#include "ui/PlaySoundButtonTemplate.h"

#include "ui/ButtonTemplateHelper.h"

namespace Packs::Popup::ButtonTemplateHelper {

// Interactable is asked at the moment of the press, so a disabled button raises no sound event.
void PlaySoundButtonTemplate::OnPointerDown(ButtonTemplateHelper& helper) {
    if (helper.Interactable()) playSoundEvent.Invoke();
}

}  // namespace Packs::Popup::ButtonTemplateHelper
