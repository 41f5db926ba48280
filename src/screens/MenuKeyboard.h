// The menu's keys: Escape closes the popup on top, and with none open asks whether to quit.
#pragma once

#include "platform/core/Component.h"
#include "screens/MenuPopups.h"
#include "ui/PopupManager.h"

namespace Screens {

class MenuKeyboard : public Platform::Component {
public:
    void Update() override;

    Packs::Popup::PopupManager* popupManager = nullptr;
    Tolvaris::GameComponents::Popups::PopupQuitGame::PopupQuitGame* quit = nullptr;
};

}  // namespace Screens
