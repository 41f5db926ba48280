// Registering, closing, finding and making popups.
#include "ui/PopupManager.h"

#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"

namespace Packs::Popup {

// Popups among the manager's direct children are registered once, and later lookups by name or
// class search that list. Awake and the lookups all pass through EnsureInit, so whichever comes
// first does the setup. Show requests arrive through the shared asset, resolve to a registered
// popup or a fresh copy, and open it. Open and close events of registered popups are forwarded as
// OnPopupShowChanged until OnDestroy drops the subscriptions.
void PopupManager::Awake() { EnsureInit(); }

void PopupManager::EnsureInit() {
    if (!_init) Init();
}

void PopupManager::Init() {
    if (_init) return;
    _init = true;
    Platform::SceneObject& self = Owner();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        Popup* popup = self.Child(i).GetComponent<Popup>();
        if (!popup) continue;
        _listPopup.emplace_back(popup);
        popup->Init();
        _popupHooks.push_back(popup->SubscribeEventOnClose([this] { OnPopupShowChanged.Invoke(); }));
        _popupHooks.push_back(popup->SubscribeEventOnOpen([this] { OnPopupShowChanged.Invoke(); }));
    }
    // A copy of the list: closing may run callbacks that look popups up.
    const std::vector<Platform::ObjectPtr<Popup>> registered = _listPopup;
    for (const auto& entry : registered) {
        if (Popup* popup = entry.Get()) popup->Close();
    }
    if (Popup* popup = defaultPopup.Get()) popup->Open();
    // Optional: a manager only its own scene's code opens popups of has no event to listen on.
    if (popupEvent) {
        popupEvent->PopupManager = this;
        _showPopup = Platform::Connect(popupEvent->OnCallShowPopup,
                                       [this](const PopupTemplate& popupTemplate) { OnCallShowPopup(popupTemplate); });
    }
}

Popup* PopupManager::GetPopup(const PopupTemplate& popupTemplate) {
    EnsureInit();
    if (popupTemplate.Empty()) {
        Platform::Log::Error("Cannot Find Popup: the template is empty", this);
        return nullptr;
    }
    // Matching is by name alone: two different templates with equal names yield the same popup,
    // the earliest in child order.
    const std::string& name = popupTemplate.Name();
    for (const auto& entry : _listPopup) {
        Popup* popup = entry.Get();
        if (popup && popup->Owner().Name() == name) return popup;
    }
    if (Platform::SceneObject* object = popupTemplate.sceneObject.Get()) return GeneratePopup(object->GetComponent<Popup>());
    // The dereference relies on the Empty check above: without a live scene object, the prefab
    // must be set.
    return GenerateFromPrefab(*popupTemplate.prefab);
}

// Accepts null because GetPopup passes on whatever component lookup the template object gives. The
// name is taken from the original, and Init comes before Close so the popup is set up before its
// close logic runs.
Popup* PopupManager::GeneratePopup(Popup* popup) {
    if (!popup) return nullptr;
    const Platform::SceneObject& original = popup->Owner();
    Platform::SceneObject* copy = Platform::Instantiate(original, &Owner());
    if (!copy) return nullptr;
    copy->SetName(original.Name());
    copy->GetTransform().SetLocalScale({1, 1, 1});
    Popup* made = copy->GetComponent<Popup>();
    if (!made) {
        // The popup was added after its template's builder ran, so copies lack it.
        Platform::Log::Error("Cannot Find Popup in the copy of " + original.Name(), &original);
        copy->Destroy();
        return nullptr;
    }
    made->Init();
    made->Close();
    return made;
}

Popup* PopupManager::GenerateFromPrefab(const Platform::Prefab& objectTemplate) {
    // An object template has no components until it is made: make it, and keep it only if it is a popup.
    Platform::SceneObject& copy = objectTemplate.Instantiate(&Owner());
    Popup* made = copy.GetComponent<Popup>();
    if (!made) {
        copy.Destroy();
        return nullptr;
    }
    copy.SetName(objectTemplate.Name());
    copy.GetTransform().SetLocalScale({1, 1, 1});
    made->Init();
    made->Close();
    return made;
}

// Entries whose popup has been destroyed are skipped. The result holds plain pointers, a snapshot
// to use at once rather than keep.
std::vector<Popup*> PopupManager::GetShowingPopup() {
    EnsureInit();
    std::vector<Popup*> showing;
    for (const auto& entry : _listPopup) {
        Popup* popup = entry.Get();
        if (popup && popup->Showing()) showing.push_back(popup);
    }
    return showing;
}

void PopupManager::OnPopupOpen(Popup&) { OnPopupShowChanged.Invoke(); }

void PopupManager::OnPopupClose(Popup&) { OnPopupShowChanged.Invoke(); }

void PopupManager::OnCallShowPopup(const PopupTemplate& popupTemplate) {
    if (Popup* popup = GetPopup(popupTemplate)) popup->Open();
}

void PopupManager::OnDestroy() {
    _showPopup.Reset();
    // Popups moved out from under the manager may outlive it.
    _popupHooks.clear();
}

}  // namespace Packs::Popup
