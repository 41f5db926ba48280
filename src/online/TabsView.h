// A strip of tabs: one selected at a time, optionally the stored or the first one when shown.
#pragma once

#include <vector>

#include "data/SavedDataObjects.h"
#include "online/MyTabButton.h"
#include "platform/core/Component.h"

namespace Harnoth::GameComponents::LeaderBoard {

class TabsView : public Platform::Component {
public:
    void OnEnable() override;
    // Selects target and deselects the others, in array order; never writes currentTabSelected.
    void TriggerTab(MyTabButton* target);
    void ViewFirstTab();

    bool isShowViewFirstTab = false;                                      // select the first tab when shown
    Packs::DataManager::SavedDataIntObject* currentTabSelected = nullptr;  // the tab to select when shown
    std::vector<Platform::ObjectPtr<MyTabButton>> tabButtons;              // in display order
};

}  // namespace Harnoth::GameComponents::LeaderBoard
