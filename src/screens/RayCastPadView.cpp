// Pad events to the game's interface control.
#include "screens/RayCastPadView.h"

#include <cmath>

namespace Tolvaris::GameComponents::Popups::PopupInGame {

using ControlMode = GameView::GameView::ControlMode;

// Drives the game's aim from the pad's slider and pointer events. The game's CurrentControlMode
// carries the state between events: a press sets Ui, a drag too far sets None, and a release fires
// only if the mode is still Ui.
void RayCastPadView::OnEnable() { Recentre(); }

void RayCastPadView::Recentre() {
    if (Platform::Slider* pad = slider.Get()) pad->SetValue(pad->MinValue() + (pad->MaxValue() - pad->MinValue()) * 0.5f);
}

void RayCastPadView::SetAnglePercent(float percent) {
    if (GameView::GameView* game = Game()) game->SetUiCastAnglePercent(percent);
}

void RayCastPadView::OnPointerDown(Platform::PointerEventData& /*data*/) {
    if (GameView::GameView* game = Game()) game->CurrentControlMode = ControlMode::Ui;
}

void RayCastPadView::OnPointerUp(Platform::PointerEventData& /*data*/) {
    GameView::GameView* game = Game();
    if (!game || game->CurrentControlMode != ControlMode::Ui) return;
    game->TriggerShoot();
    game->CurrentControlMode = ControlMode::None;
}

void RayCastPadView::OnDrag(Platform::PointerEventData& data) {
    // The distance is measured from the press point, not the last event, and moving back into
    // range does not bring the Ui mode back.
    if (std::abs(data.position.y - data.pressPosition.y) <= maxDistanceYToControl) return;
    if (GameView::GameView* game = Game()) game->CurrentControlMode = ControlMode::None;
}

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame
