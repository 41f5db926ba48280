// Keys for the screens.
#include "ui/KeyboardFocus.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/widgets/UiTree.h"

namespace Packs::Popup {

using Platform::Input;
using Platform::Key;

// Each Update drops a focus that can no longer be reached, moves it on the Tab and arrow keys,
// acts on Enter or Escape, and finally lays the ring over the result. TopPopup picks the scope,
// Reachable lists that scope's usable buttons in reading order, and Move steps through that list.
// Both are worked out afresh on each call, so _focused is the only state of its own that this code
// carries from frame to frame.
Popup* KeyboardFocus::TopPopup() const {
    if (!popupManager) return nullptr;
    Popup* top = nullptr;
    for (Popup* popup : popupManager->GetShowingPopup()) {
        // A popup that is playing its close animation is passed over, so the keys already go to
        // the one below it or to the screen.
        if (!popup->takesKeys || popup->Closing()) continue;
        // Popup::Open moves its popup to the last place among its siblings, so the highest index
        // is the one opened latest under that parent.
        if (!top || popup->Owner().SiblingIndex() > top->Owner().SiblingIndex()) top = popup;
    }
    return top;
}

std::vector<Platform::Button*> KeyboardFocus::Reachable() const {
    const Popup* popup = TopPopup();
    const Platform::SceneObject* scope = popup ? &popup->Owner() : screen;
    if (!scope || !scope->ActiveInHierarchy()) return {};
    struct Placed {
        Platform::Button* button;
        Platform::Vector2 at;
    };
    std::vector<Placed> placed;
    for (Platform::Button* button : scope->GetComponentsInChildren<Platform::Button>()) {
        if (!button->IsInteractable()) continue;
        // The buttons of popups under the screen's own scope belong to those popups.
        if (!popup && popupManager && button->Owner().IsChildOf(popupManager->Owner())) continue;
        if (const auto at = Platform::UiTree::ScreenCenter(button->Owner())) placed.push_back({button, *at});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (std::abs(a.at.y - b.at.y) > 1) return a.at.y < b.at.y;
        return a.at.x < b.at.x;
    });
    std::vector<Platform::Button*> buttons;
    for (const Placed& p : placed) buttons.push_back(p.button);
    return buttons;
}

void KeyboardFocus::Move(int step) {
    const std::vector<Platform::Button*> buttons = Reachable();
    if (buttons.empty()) {
        _focused = nullptr;
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), _focused.Get());
    // With no focus yet, a forward step enters at the first button and a backward step at the
    // last.
    if (at == buttons.end()) {
        _focused = step > 0 ? buttons.front() : buttons.back();
        return;
    }
    const int count = static_cast<int>(buttons.size());
    const int index = static_cast<int>(at - buttons.begin());
    // Wraps at both ends. A C++ remainder can be negative, hence the added count: with 4 buttons,
    // index 0 and step -1, -1 % 4 is -1, plus 4 is 3, and 3 % 4 is 3, the last button.
    _focused = buttons[((index + step) % count + count) % count];
}

void KeyboardFocus::Update() {
    // A pointer user has no use for the keyboard's ring.
    if (Input::PointerDown()) _focused = nullptr;
    const std::vector<Platform::Button*> buttons = Reachable();
    // A popup opening over the screen takes the screen's buttons out of reach; without this, Enter
    // would still press the one focused behind it.
    if (std::find(buttons.begin(), buttons.end(), _focused.Get()) == buttons.end()) _focused = nullptr;
    Popup* popup = TopPopup();

    if (Input::KeyDown(Key::Tab) || Input::KeyDown(Key::Down) || Input::KeyDown(Key::Right)) Move(1);
    else if (Input::KeyDown(Key::Up) || Input::KeyDown(Key::Left)) Move(-1);

    if (Input::KeyDown(Key::Enter)) {
        Platform::Button* target = _focused.Get();
        if (!target && popup) target = popup->primaryButton.Get();
        // The primary button did not come through Reachable, so it has to be tested here. With
        // neither a focus nor a popup there is no target and Enter does nothing.
        if (target && target->IsInteractable()) target->Press();
    } else if (Input::KeyDown(Key::Escape)) {
        if (!popup) {
            onBack.Invoke();
        } else if (Platform::Button* back = popup->backButton.Get()) {
            back->Press();
        } else {
            popup->Close();
        }
    }
    ShowRing();
}

void KeyboardFocus::ShowRing() {
    Platform::RectTransform* rect = ring.Get();
    if (!rect) return;
    Platform::Button* focused = _focused.Get();
    Platform::SceneObject& ringObject = rect->Owner();
    if (!focused) {
        if (ringObject.ActiveSelf()) ringObject.SetActive(false);
        return;
    }
    // Laid out only when the focus has moved to another button. The anchors stretch the ring over
    // its parent and the size delta widens it: a margin of 10 adds 20 to each dimension, 10 on
    // each side of the centered pivot.
    if (ringObject.Parent() != &focused->Owner()) {
        ringObject.SetParent(&focused->Owner(), false);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({2 * ringMargin, 2 * ringMargin});
    }
    // Repeated on each call, because children added to the button later would otherwise come after
    // the ring.
    ringObject.SetAsLastSibling();
    if (!ringObject.ActiveSelf()) ringObject.SetActive(true);
}

// Clears the focus and hides the ring at once, since the Update that would otherwise do so does
// not run while this is disabled.
void KeyboardFocus::OnDisable() {
    _focused = nullptr;
    ShowRing();
}

}  // namespace Packs::Popup
