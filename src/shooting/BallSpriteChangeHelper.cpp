// Following the theme and the special switch with the balls' picture.
#include "shooting/BallSpriteChangeHelper.h"

namespace Tolvaris::GameComponents::BallView {

// Pushes a sprite out again when the theme or the switch changes. Enabling subscribes to both
// sources and disabling gives the same tokens back. Both events end in UpdateView, which reads the
// current state and ignores the value the event carries.
void BallSpriteChangeHelper::OnEnable() {
    if (!_subscribed) {
        if (ballThemeManager)
            _themeToken = ballThemeManager->SubscribeOnCurrentBallThemeChanged([this](BallThemeManager::BallTheme&) { UpdateView(); });
        if (target) _targetToken = target->SubscribeOnDataChanged([this](bool) { UpdateView(); });
        _subscribed = true;
    }
    // Changes made while disabled did not reach this object, so the picture is brought up to date
    // here.
    UpdateView();
}

void BallSpriteChangeHelper::OnDisable() {
    if (!_subscribed) return;
    if (ballThemeManager) ballThemeManager->UnsubscribeOnCurrentBallThemeChanged(_themeToken);
    if (target) target->UnsubscribeOnDataChanged(_targetToken);
    _subscribed = false;
}

void BallSpriteChangeHelper::UpdateView() {
    if (!actionSetSprite.IsBound() || !ballSpriteConfig) return;
    const bool special = target && target->Value();
    actionSetSprite.Invoke(special ? ballSpriteConfig->SpecialSprite() : ballSpriteConfig->NormalSprite());
}

}  // namespace Tolvaris::GameComponents::BallView
