// Showing and closing popups by template through the current scene's manager.
#include "ui/PopupEvent.h"

#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

namespace Packs::Popup {

// A template's identity resolves here, with a live scene object taking precedence over a prefab,
// and requests then travel to the current manager. A show request is broadcast through the event,
// while a close looks the popup up in the manager directly.
bool PopupTemplate::Empty() const { return !sceneObject && !prefab; }

const std::string& PopupTemplate::Name() const {
    // Static because the method returns a reference, which must stay valid after the call when
    // neither source is set.
    static const std::string kNone;
    if (const Platform::SceneObject* object = sceneObject.Get()) return object->Name();
    return prefab ? prefab->Name() : kNone;
}

void PopupEvent::ShowPopup(const PopupTemplate& popupTemplate) { OnCallShowPopup.Invoke(popupTemplate); }

void PopupEvent::ClosePopup(const PopupTemplate& popupTemplate) {
    Packs::Popup::PopupManager* manager = PopupManager.Get();
    if (!manager) return;
    if (Popup* popup = manager->GetPopup(popupTemplate)) popup->Close();
}

}  // namespace Packs::Popup
