// Keys to game actions.
#include "screens/PlayKeyboard.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/PopupInGame.h"

namespace Screens {

using Platform::Input;
using Platform::Key;

// Turns key states into calls on the game view, the pause popup and the fast-forward button, once
// per frame. Update handles Escape first, then stops if a popup other than PopupInGame is showing,
// since that one is up during play itself. For the arrows, AimTurn gives degrees from the time
// held, and Arc scales them to a 0 to 1 aim shared with the pad.
bool PlayKeyboard::PopupShowing() const {
    if (!popupManager) return false;
    for (Packs::Popup::Popup* popup : popupManager->GetShowingPopup()) {
        if (!dynamic_cast<Tolvaris::GameComponents::Popups::PopupInGame::PopupInGame*>(popup)) return true;
    }
    return false;
}

float PlayKeyboard::Arc() const { return gameView ? 2 * gameView->maxAngle : 160.0f; }

float PlayKeyboard::AimTurn(float heldSeconds, float frameSeconds, bool pressedThisFrame) const {
    if (pressedThisFrame) return tapStepDegrees;
    const float sweeping = heldSeconds + frameSeconds - holdDelay;
    if (sweeping <= 0) return 0;
    // Only time past holdDelay counts, so a frame that straddles the delay sweeps for just its
    // later part.
    const float from = std::max(0.0f, heldSeconds - holdDelay);
    // The distance covered between from and sweeping at a speed rising linearly to its cap.
    auto covered = [this](float t) {
        const float rampTime = (sweepMaxSpeed - sweepStartSpeed) / sweepAcceleration;
        if (t <= rampTime) return sweepStartSpeed * t + 0.5f * sweepAcceleration * t * t;
        const float ramp = sweepStartSpeed * rampTime + 0.5f * sweepAcceleration * rampTime * rampTime;
        return ramp + sweepMaxSpeed * (t - rampTime);
    };
    // The difference of two totals keeps the sweep the same at any frame rate. With the defaults,
    // held 0.25 and a frame of 0.1 give covered(0.1) = 1.5 + 0.45 = 1.95 degrees; the cap is
    // reached after 75 / 90, about 0.83 seconds.
    return covered(sweeping) - covered(from);
}

void PlayKeyboard::Update() {
    // Escape in a popup is the keyboard focus's (the pause's goes back to the game).
    if (Input::KeyDown(Key::Escape) && pause && !PopupShowing()) {
        pause->Open();
        return;
    }
    if (!gameView || PopupShowing()) return;
    if (Input::KeyDown(Key::Space)) gameView->RecallBall();
    if (Input::KeyDown(Key::F) && fastForward) fastForward->Press();

    // A tap whose press and release arrive in one frame is down but no longer held: still a step.
    const bool left = Input::KeyHeld(Key::Left) || Input::KeyDown(Key::Left);
    const bool right = Input::KeyHeld(Key::Right) || Input::KeyDown(Key::Right);
    if (left != right) {
        const bool pressed = Input::KeyDown(right ? Key::Right : Key::Left);
        if (pressed) _held = 0;
        const float frame = Platform::Time::UnscaledDeltaTime();
        const float turn = AimTurn(_held, frame, pressed);
        _held += frame;
        if (pad) _aim = pad->NormalizedValue();
        _aim = Platform::Mathf::Clamp01(_aim + (right ? 1 : -1) * turn / Arc());
        gameView->StartControlByUi();
        gameView->SetUiCastAnglePercent(_aim);
        if (pad) pad->SetNormalizedValue(_aim);
    } else {
        _held = 0;
    }
    if (Input::KeyDown(Key::Enter) && gameView->CurrentControlMode == Tolvaris::GameComponents::GameView::GameView::ControlMode::Ui) {
        gameView->TriggerShoot();
        gameView->CancelUiControl();
    }
}

}  // namespace Screens
