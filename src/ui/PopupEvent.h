// The shared asset through which components and editor-bound buttons reach the current scene's
// popup manager.
#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class Prefab;
class SceneObject;
}  // namespace Platform

namespace Packs::Popup {

class PopupManager;

// What names a popup: a scene object (a template standing in the scene, or a registered popup's
// own object), or an object template. Empty when neither is set or the object is gone.
struct PopupTemplate {
    Platform::ObjectPtr<Platform::SceneObject> sceneObject;
    const Platform::Prefab* prefab = nullptr;  // prefabs are assets: they outlive every scene

    PopupTemplate() = default;
    PopupTemplate(Platform::SceneObject& object) : sceneObject(&object) {}
    PopupTemplate(const Platform::Prefab& objectTemplate) : prefab(&objectTemplate) {}

    bool Empty() const;
    // The scene object's name, else the prefab's.
    const std::string& Name() const;
};

class PopupEvent : public Platform::Asset {
public:
    // The manager of the current scene, set by the manager's Init; empty once it is destroyed.
    Platform::ObjectPtr<Packs::Popup::PopupManager> PopupManager;
    Platform::Event<const PopupTemplate&> OnCallShowPopup;

    // Raises OnCallShowPopup: the subscribed manager finds (or makes) the popup and opens it.
    // Nothing happens before a manager has started.
    void ShowPopup(const PopupTemplate& popupTemplate);
    // Closes the manager's popup for the template; nothing without a manager or such a popup.
    void ClosePopup(const PopupTemplate& popupTemplate);
};

}  // namespace Packs::Popup
