// The popup that lies over the field during play and carries the game's display.
#pragma once

#include "platform/core/Object.h"
#include "platform/widgets/Slider.h"
#include "screens/InGameAnims.h"
#include "ui/Popup.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame {

class PopupInGame : public Packs::Popup::Popup {
public:
    void ShowStartAnim();
    void ShowSpeedUpAnim();
    void ShowTripleShotAnim();
    void ShowUiReadyToShoot();
    void ShowUiShooting();
    void ShowAttackBlocksAnim();

    Platform::ObjectPtr<StartAnim::StartAnimView> startAnim;
    Platform::ObjectPtr<SpeedUpAnim::SpeedUpAnim> speedUpAnim;
    Platform::ObjectPtr<TripleShotAnim::TripleShotAnim> tripleShotAnim;
    Platform::ObjectPtr<SwitchModeAnim::ModeSwitchAnimView> modeSwitchAnim;
    Platform::ObjectPtr<AttackBallAnim::AttackBlocksAnim> attackBlocksAnim;
    Platform::ObjectPtr<Platform::Slider> rayCastPad;  // the aiming pad's slider, which the keys move too
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame
