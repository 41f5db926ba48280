// Escape on the menu.
#include "screens/MenuKeyboard.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

namespace Screens {

void MenuKeyboard::Update() {
    if (!Platform::Input::KeyDown(Platform::Key::Escape) || !popupManager) return;
    // The popup drawn on top is the last shown sibling.
    Packs::Popup::Popup* top = nullptr;
    for (Packs::Popup::Popup* popup : popupManager->GetShowingPopup()) {
        if (popup->Closing()) continue;
        if (!top || popup->Owner().SiblingIndex() > top->Owner().SiblingIndex()) top = popup;
    }
    if (top) top->Close();
    else if (quit) quit->Open();
}

}  // namespace Screens
