// Forwarding to the display's pieces; a piece not wired is skipped.
#include "screens/PopupInGame.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame {

void PopupInGame::ShowStartAnim() {
    if (auto* view = startAnim.Get()) view->Show();
}

void PopupInGame::ShowSpeedUpAnim() {
    if (auto* view = speedUpAnim.Get()) view->Show();
}

void PopupInGame::ShowTripleShotAnim() {
    if (auto* view = tripleShotAnim.Get()) view->Show();
}

void PopupInGame::ShowUiReadyToShoot() {
    if (auto* view = modeSwitchAnim.Get()) view->SetShooting(false);
    if (auto* view = speedUpAnim.Get()) view->Hide();
}

void PopupInGame::ShowUiShooting() {
    if (auto* view = modeSwitchAnim.Get()) view->SetShooting(true);
}

void PopupInGame::ShowAttackBlocksAnim() {
    if (auto* view = attackBlocksAnim.Get()) view->Show();
}

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame
