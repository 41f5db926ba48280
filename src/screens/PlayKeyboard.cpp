// Keys to game actions.
#include "screens/PlayKeyboard.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/PopupInGame.h"

namespace Screens {

using Platform::Input;
using Platform::Key;

bool PlayKeyboard::PopupShowing() const {
    if (!popupManager) return false;
    for (Packs::Popup::Popup* popup : popupManager->GetShowingPopup()) {
        if (!dynamic_cast<Tolvaris::GameComponents::Popups::PopupInGame::PopupInGame*>(popup)) return true;
    }
    return false;
}

void PlayKeyboard::Update() {
    if (Input::KeyDown(Key::Escape) && pause) {
        if (pause->Showing()) pause->ResumeGame();
        else if (!PopupShowing()) pause->Open();
        return;
    }
    if (!gameView || PopupShowing()) return;
    if (Input::KeyDown(Key::Space)) gameView->RecallBall();

    const bool left = Input::KeyHeld(Key::Left), right = Input::KeyHeld(Key::Right);
    if (left != right) {
        if (pad) _aim = pad->NormalizedValue();
        _aim = Platform::Mathf::Clamp01(_aim + (right ? 1 : -1) * aimSpeed * Platform::Time::UnscaledDeltaTime());
        gameView->StartControlByUi();
        gameView->SetUiCastAnglePercent(_aim);
        if (pad) pad->SetNormalizedValue(_aim);
    }
    if (Input::KeyDown(Key::Enter) && gameView->CurrentControlMode == Tolvaris::GameComponents::GameView::GameView::ControlMode::Ui) {
        gameView->TriggerShoot();
        gameView->CancelUiControl();
    }
}

}  // namespace Screens
