// The play scene's keys: Escape pauses (and resumes), Space recalls the balls, the arrows aim and
// Enter fires.
#pragma once

#include "platform/core/Component.h"
#include "platform/widgets/Slider.h"
#include "play/GameView.h"
#include "screens/EndGamePopups.h"
#include "ui/PopupManager.h"

namespace Screens {

class PlayKeyboard : public Platform::Component {
public:
    void Update() override;

    Tolvaris::GameComponents::GameView::GameView* gameView = nullptr;
    Tolvaris::GameComponents::Popups::PopupPause::PopupPause* pause = nullptr;
    Packs::Popup::PopupManager* popupManager = nullptr;  // no aiming while a popup is up
    Platform::Slider* pad = nullptr;  // the aiming pad follows the keys' aim
    float aimSpeed = 0.45f;  // of the whole arc per second, real time

private:
    bool PopupShowing() const;

    float _aim = 0.5f;  // the keyboard's aim, kept between shots
};

}  // namespace Screens
