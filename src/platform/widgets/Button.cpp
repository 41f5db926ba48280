// Clicks of buttons.
#include "platform/widgets/Button.h"

namespace Platform {

// Pointer clicks go through Press, so they meet the same checks as code.
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
    OnClick.Invoke();
}

}  // namespace Platform
