// Following the theme and the special switch with the balls' picture.
#include "shooting/BallSpriteChangeHelper.h"

namespace Tolvaris::GameComponents::BallView {

void BallSpriteChangeHelper::OnEnable() {
    // Both are optional: without the manager the balls keep the default theme, without the
    // switch the plain picture.
    if (ballThemeManager)
        _themeChanged = ballThemeManager->SubscribeOnCurrentBallThemeChanged([this](BallThemeManager::BallTheme&) { UpdateView(); });
    if (target) _targetChanged = target->SubscribeOnDataChanged([this](bool) { UpdateView(); });
    UpdateView();
}

void BallSpriteChangeHelper::OnDisable() {
    _themeChanged.Reset();
    _targetChanged.Reset();
}

void BallSpriteChangeHelper::UpdateView() {
    if (!actionSetSprite.IsBound() || !ballSpriteConfig) return;
    const bool special = target && target->Value();
    actionSetSprite.Invoke(special ? ballSpriteConfig->SpecialSprite() : ballSpriteConfig->NormalSprite());
}

}  // namespace Tolvaris::GameComponents::BallView
