// Tab selection looks.
#include "online/MyTabButton.h"

namespace Harnoth::GameComponents::LeaderBoard {

// Switches both looks before any event fires, so an onActive handler finds the tab already
// selected; deselecting fires nothing.
void MyTabButton::SetActive(bool active) {
    if (auto* group = activeGroup.Get()) group->SetActive(active);
    if (auto* group = inActiveGroup.Get()) group->SetActive(!active);
    if (!active) return;
    for (const auto& event : onActive) event.Invoke();
}

}  // namespace Harnoth::GameComponents::LeaderBoard
