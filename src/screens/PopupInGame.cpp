// Forwarding to the display's pieces; a piece not wired is skipped.
#include "screens/PopupInGame.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame {

void PopupInGame::ShowStartAnim() {
    auto* view = startAnim.Get();
    if (!view) return;
    view->Show();
    auto* triple = tripleShotAnim.Get();
    // Only a banner that is already switched on when the title starts is hidden and queued;
    // otherwise nothing is left waiting.
    if (!triple || !triple->Owner().ActiveSelf()) return;
    triple->Hide();
    ShowTripleShotAfterStart();
}

void PopupInGame::ShowSpeedUpAnim() {
    if (auto* view = speedUpAnim.Get()) view->Show();
}

void PopupInGame::ShowTripleShotAnim() {
    // The player's news goes before the title.
    if (auto* start = startAnim.Get()) start->Hide();
    if (auto* view = tripleShotAnim.Get()) view->Show();
}

bool PopupInGame::StartShowing() const {
    const auto* view = startAnim.Get();
    // Activity in the hierarchy is asked for, so a title under a switched-off parent counts as
    // gone and does not hold the banner back.
    return view && view->Owner().ActiveInHierarchy();
}

void PopupInGame::ShowTripleShotAfterStart() {
    // An earlier wait is dropped first, so at most one is pending and the handle refers to the one
    // that ShowUiShooting has to stop.
    StopRoutine(_tripleShotAfterStart);
    _tripleShotAfterStart = StartRoutine(IeShowTripleShotAfterStart());
}

Platform::FrameRoutine PopupInGame::IeShowTripleShotAfterStart() {
    co_await Platform::WaitUntil([this] { return !StartShowing(); });
    // The banner is looked up after the wait, not before, as it may have gone in the meantime.
    if (auto* view = tripleShotAnim.Get()) view->Show();
}

void PopupInGame::ShowUiReadyToShoot() {
    if (auto* view = modeSwitchAnim.Get()) view->SetShooting(false);
    if (auto* view = speedUpAnim.Get()) view->Hide();
}

void PopupInGame::ShowUiShooting() {
    if (auto* view = modeSwitchAnim.Get()) view->SetShooting(true);
    // Announced for a shot that has gone: too late.
    StopRoutine(_tripleShotAfterStart);
}

void PopupInGame::ShowAttackBlocksAnim() {
    if (auto* view = attackBlocksAnim.Get()) view->Show();
}

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame
