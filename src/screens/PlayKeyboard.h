// The play scene's keys: Escape pauses, Space recalls the balls, F fast-forwards a
// shot, the arrows aim and Enter fires.
#pragma once

#include "platform/core/Component.h"
#include "platform/widgets/Slider.h"
#include "play/GameView.h"
#include "screens/EndGamePopups.h"
#include "screens/FastForward.h"
#include "ui/PopupManager.h"

namespace Screens {

class PlayKeyboard : public Platform::Component {
public:
    void Update() override;

    Tolvaris::GameComponents::GameView::GameView* gameView = nullptr;
    Tolvaris::GameComponents::Popups::PopupPause::PopupPause* pause = nullptr;
    Packs::Popup::PopupManager* popupManager = nullptr;  // no aiming while a popup is up
    Platform::Slider* pad = nullptr;  // the aiming pad follows the keys' aim
    FastForward* fastForward = nullptr;  // F speeds a shot up
    // Aiming keys: a tap turns one fine step; held, the aim starts slow and speeds up, so both a
    // precise aim and a quick sweep across the arc are easy. Degrees and real-time seconds.
    float tapStepDegrees = 1;
    float holdDelay = 0.25f;         // held this long before the aim starts to sweep
    float sweepStartSpeed = 15;      // degrees per second when the sweep starts
    float sweepAcceleration = 90;    // degrees per second, per second held
    float sweepMaxSpeed = 90;

    // Degrees the aim turns this frame for a key held this long (before this frame's time is added).
    float AimTurn(float heldSeconds, float frameSeconds, bool pressedThisFrame) const;

private:
    bool PopupShowing() const;
    float Arc() const;  // degrees from the far left to the far right

    float _aim = 0.5f;  // the keyboard's aim, kept between shots
    float _held = 0;    // seconds the aiming key has been held
};

}  // namespace Screens
