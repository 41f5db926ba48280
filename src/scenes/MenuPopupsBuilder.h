// The menu's popups: settings (music, sound, language, help, rating, reset with its confirmation),
// the help pages, quit, rating (also asked in the play scenes), and the daily bonus notice.
#pragma once

#include "platform/widgets/Text.h"
#include "scenes/UiBuilders.h"
#include "screens/MenuPopups.h"
#include "ui/Popup.h"

namespace BrickVolley {

struct MenuContext;
class ScreenAssets;

struct MenuPopups {
    Tolvaris::GameComponents::Popups::PopupSetting::PopupSetting* settings = nullptr;
    Tolvaris::GameComponents::Popups::PopupHelps::PopupHelp* help = nullptr;
    Tolvaris::GameComponents::Popups::PopupQuitGame::PopupQuitGame* quit = nullptr;
    Tolvaris::GameComponents::Popups::PopupRate::PopupRate* rate = nullptr;
    Packs::Popup::Popup* daily = nullptr;  // the day's bonus, shown once paid
    Platform::Text* dailyAmount = nullptr;
    Platform::SceneObject* dailyGem = nullptr;  // where its diamonds fly from
};

// Under the menu's popup manager object.
MenuPopups BuildMenuPopups(MenuContext& menu);

// The rating question under a popup manager's object: RATE NOW opens the store page in the
// browser, LATER closes it.
Tolvaris::GameComponents::Popups::PopupRate::PopupRate& MakeRatePopup(Platform::SceneObject& managerObject, ScreenAssets& screens,
                                                                       UiBuild::PopupParts* parts = nullptr);

}  // namespace BrickVolley
