// Fast-forward of a shot.
#include "screens/FastForward.h"

#include <string>

#include "platform/core/Time.h"
#include "shooting/CanonView.h"

namespace Screens {

// Steps the game's speed through a list while a shot runs and puts it back to the first entry on
// enabling, on disabling and at each ready-to-shoot.
void FastForward::OnEnable() {
    Apply(0);
    if (Require(gameView != nullptr, "a game view (gameView)"))
        _ready = gameView->SubscribeOnReadyToShoot([this] { Apply(0); });
}

void FastForward::OnDisable() {
    _ready.Reset();
    Apply(0);
}

bool FastForward::ShotRunning() const {
    const auto* canon = gameView ? gameView->canonView : nullptr;
    return canon && (canon->Shooting() || canon->Bouncing());
}

void FastForward::Press() {
    if (!ShotRunning() || speeds.empty()) return;
    // Wraps round: with speeds 1, 2, 4, index 2 gives (2 + 1) % 3 = 0. The empty check above keeps
    // the divisor from being 0.
    Apply((_index + 1) % speeds.size());
}

void FastForward::Apply(size_t index) {
    _index = index < speeds.size() ? index : 0;
    Platform::Time::SetFramesPerShownFrame(Speed());
    if (label) label->SetArguments({std::to_string(Speed())});
}

}  // namespace Screens
