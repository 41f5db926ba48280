// Keys for the screens: Tab and the arrows move a visible focus between the buttons of the popup on
// top (or of the screen when none is up), Enter presses the focused button or the popup's primary
// one, Escape goes back (the popup's back button, or closes it; with no popup, onBack).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "ui/PopupManager.h"

namespace Packs::Popup {

class KeyboardFocus : public Platform::Component {
public:
    void Update() override;
    void OnDisable() override;

    // The buttons the keys reach now, in reading order (top to bottom, then left to right).
    std::vector<Platform::Button*> Reachable() const;
    Platform::Button* Focused() const { return _focused.Get(); }

    PopupManager* popupManager = nullptr;
    Platform::SceneObject* screen = nullptr;  // the buttons reached with no popup up; none when null
    Platform::ObjectPtr<Platform::RectTransform> ring;  // the focus ring, laid over the focused button
    float ringMargin = 10;                    // canvas units around the button
    Platform::BoundEvent<> onBack;            // Escape with no popup up

private:
    Popup* TopPopup() const;
    void Move(int step);
    void ShowRing();

    Platform::ObjectPtr<Platform::Button> _focused;
};

}  // namespace Packs::Popup
