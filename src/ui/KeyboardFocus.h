// Keys for the screens: a visible focus on the buttons of the popup on top (or of the screen when
// none is up). The arrows move it to the nearest button that way (cell by cell in a grid), Tab and
// Shift+Tab from one group of buttons to the next and back, Enter presses the focused button or,
// with none, the default one; Escape goes back (the popup's back button, or closes it; with no
// popup, onBack). With nothing focused, the first move shows the focus on the default button.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "ui/KeyboardGroup.h"
#include "ui/PopupManager.h"

namespace Packs::Popup {

class KeyboardFocus : public Platform::Component {
public:
    void Update() override;
    void OnDisable() override;

    // The buttons the keys reach now, in reading order (top to bottom, then left to right); the
    // cells of a grid that cannot take the focus are not among them.
    std::vector<Platform::Button*> Reachable() const;
    // The focused button; null also while a focused grid cell is scrolled out of sight.
    Platform::Button* Focused() const { return _focused.Get(); }
    // The focused cell of a grid, or -1.
    int FocusedCell() const { return _cell; }

    PopupManager* popupManager = nullptr;
    Platform::SceneObject* screen = nullptr;  // the buttons reached with no popup up; none when null
    Platform::ObjectPtr<Platform::Button> screenDefault;  // Enter's button on the screen with nothing focused
    Platform::ObjectPtr<Platform::RectTransform> ring;  // the focus ring, laid over the focused button
    float ringMargin = 10;                    // canvas units around the button
    Platform::BoundEvent<> onBack;            // Escape with no popup up

private:
    struct Stop {
        Platform::Button* button = nullptr;
        Platform::Vector2 at;                           // its centre, screen pixels, y down
        Platform::Vector2 min, max;                     // its rectangle's corners on screen
        const Platform::SceneObject* group = nullptr;  // the group's object, or the button's own
        KeyboardGroup* grid = nullptr;                  // the grid group it is a cell of
        int cell = -1;
    };

    Popup* TopPopup() const;
    const Platform::SceneObject* Scope(const Popup* popup) const;
    std::vector<Stop> Stops() const;
    Platform::Button* DefaultButton() const;
    void Clear();
    void KeepFocusValid(const std::vector<Stop>& stops);
    void Focus(const Stop& stop);
    void FocusCell(KeyboardGroup& grid, int cell);
    void FocusDefault(const std::vector<Stop>& stops);
    void MoveToGroup(const std::vector<Stop>& stops, int step);
    void MoveToward(const std::vector<Stop>& stops, Platform::Vector2 direction);
    void ShowRing();

    Platform::ObjectPtr<Platform::Button> _focused;
    Platform::ObjectPtr<KeyboardGroup> _grid;  // the grid of the focused cell
    int _cell = -1;                            // the focused cell of _grid, or -1
};

}  // namespace Packs::Popup
