// One per scene: owns the popups that are its child objects, closes them at start, opens the
// default one, and finds popups for the rest of the game by class or by template.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "ui/Popup.h"
#include "ui/PopupEvent.h"

namespace Packs::Popup {

class PopupManager : public Platform::Component {
public:
    // Editor wiring.
    Platform::ObjectPtr<Popup> defaultPopup;  // opened once when the manager starts; may be empty
    PopupEvent* popupEvent = nullptr;         // the shared asset that names this manager

    // Raised whenever a registered popup opens or finishes closing.
    Platform::Event<> OnPopupShowChanged;

    // Runs once (later calls return at once): registers the popup children in child order,
    // closes them all, opens the default popup, then announces itself in popupEvent.
    void Init();

    // The first registered popup that is a T (derived classes count); null with the error
    // "Cannot Find Popup<class>" when there is none.
    template <class T>
    T* GetPopup();
    // The first registered popup whose object has the template's name; else a new one made from
    // the template (see GeneratePopup). Null for an empty template or one without a Popup.
    Popup* GetPopup(const PopupTemplate& popupTemplate);
    // A new copy of the popup's object under the manager, with the template's name and scale 1,
    // initialised and closed. It is not registered: every call makes a further copy.
    Popup* GeneratePopup(Popup* popup);
    // The registered popups that are Showing, in registration order.
    std::vector<Popup*> GetShowingPopup();

    void OnPopupOpen(Popup& popup);
    void OnPopupClose(Popup& popup);

    const std::vector<Platform::ObjectPtr<Popup>>& ListPopup() const { return _listPopup; }

    void Awake() override;
    void OnDestroy() override;

private:
    void EnsureInit();
    Popup* GenerateFromPrefab(const Platform::Prefab& objectTemplate);
    void OnCallShowPopup(const PopupTemplate& popupTemplate);

    std::vector<Platform::ObjectPtr<Popup>> _listPopup;  // registered popups, in child order
    bool _init = false;                                  // Init has run
    std::vector<Platform::ScopedConnection> _popupHooks;  // on each popup's opens and closes
    Platform::ScopedConnection _showPopup;               // the show handler on popupEvent
};

template <class T>
T* PopupManager::GetPopup() {
    EnsureInit();
    for (const auto& entry : _listPopup) {
        if (auto* typed = dynamic_cast<T*>(entry.Get())) return typed;
    }
    Platform::Log::Error("Cannot Find Popup" + Platform::ShortTypeName<T>(), this);
    return nullptr;
}

}  // namespace Packs::Popup
