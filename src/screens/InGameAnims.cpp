// Show, hide and switch.
#include "screens/InGameAnims.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame {

// Shows and hides the display's pieces by switching their objects on and off. The attack animation
// ends by itself: enabling it starts a routine that waits animLength, then hides it and invokes
// callBack.
void StartAnim::StartAnimView::Show() {
    actionShow.Invoke();
    Owner().SetActive(true);
}

void SpeedUpAnim::SpeedUpAnim::Show() {
    actionShow.Invoke();
    Owner().SetActive(true);
}

void AttackBallAnim::AttackBlocksAnim::OnEnable() { StartRoutine(IeWaitAnimEnd()); }

Platform::FrameRoutine AttackBallAnim::AttackBlocksAnim::IeWaitAnimEnd() {
    co_await Platform::WaitSeconds(animLength);
    HideAndRunCallBack();
}

void AttackBallAnim::AttackBlocksAnim::HideAndRunCallBack() {
    // Hidden first, so that a callBack showing the animation again is not undone.
    Owner().SetActive(false);
    callBack.Invoke();
}

void SwitchModeAnim::ModeSwitchAnimView::SetShooting(bool shooting) {
    if (Platform::Animator* animator = anim.Get()) animator->SetBool("Shooting", shooting);
}

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame
