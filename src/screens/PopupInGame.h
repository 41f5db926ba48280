// The popup that lies over the field during play and carries the game's display.
#pragma once

#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/widgets/Slider.h"
#include "screens/InGameAnims.h"
#include "ui/Popup.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame {

class PopupInGame : public Packs::Popup::Popup {
public:
    // The title and the triple-shot banner share the band: a tripling announced while the title
    // shows takes its place, one announced before the title (a resumed game's) follows it unless
    // the shot is fired first.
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

private:
    bool StartShowing() const;
    void ShowTripleShotAfterStart();
    Platform::FrameRoutine IeShowTripleShotAfterStart();

    Platform::RoutineHandle _tripleShotAfterStart;  // the tripling waiting for the title to go
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame
