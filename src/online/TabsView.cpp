// Which tab shows when the strip appears, and switching between tabs.
#include "online/TabsView.h"

namespace Harnoth::GameComponents::LeaderBoard {

// Selects a tab when the strip appears; a wired currentTabSelected takes precedence over
// isShowViewFirstTab, even when its index is out of range and nothing gets selected.
void TabsView::OnEnable() {
    if (currentTabSelected) {
        const int index = currentTabSelected->Value();
        if (index >= 0 && index < static_cast<int>(tabButtons.size())) TriggerTab(tabButtons[index].Get());
    } else if (isShowViewFirstTab) {
        ViewFirstTab();
    }
}

void TabsView::TriggerTab(MyTabButton* target) {
    for (const auto& tab : tabButtons) {
        // A null target matches no button, so every tab is deselected.
        if (MyTabButton* button = tab.Get()) button->SetActive(button == target);
    }
}

void TabsView::ViewFirstTab() {
    if (!tabButtons.empty()) TriggerTab(tabButtons.front().Get());
}

}  // namespace Harnoth::GameComponents::LeaderBoard
