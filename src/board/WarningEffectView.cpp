// The danger overlay's colour and visibility.
#include "board/WarningEffectView.h"

#include "platform/core/SceneObject.h"

namespace Tolvaris::GameComponents::WarningEffectView {

// Copies one colour to the images each frame, skipping those whose pointer gives null, and
// switches the owning object on and off.
void WarningEffectView::Update() {
    for (const auto& image : spriteRenderers) {
        if (Platform::SpriteRenderer* renderer = image.Get()) renderer->SetColor(color);
    }
}

void WarningEffectView::Show() {
    // Listeners run before the object is activated by this call.
    actionShow.Invoke();
    Owner().SetActive(true);
}

void WarningEffectView::Hide() { Owner().SetActive(false); }

}  // namespace Tolvaris::GameComponents::WarningEffectView
