// The current theme's two pictures.
#include "shooting/BallSpriteConfig.h"

namespace Tolvaris::GameComponents::BallView {

// Resolves the theme anew from the manager's current id at every call; since neither getter keeps
// a result, a caller that wants to follow a theme change has to ask again.
const BallThemeManager::BallTheme* BallSpriteConfig::Current() const {
    return ballThemeManager ? ballThemeManager->GetBallTheme(ballThemeManager->CurrentBallThemeId()) : nullptr;
}

const Platform::Sprite* BallSpriteConfig::NormalSprite() const {
    const BallThemeManager::BallTheme* theme = Current();
    return theme ? theme->NormalSprite() : nullptr;
}

const Platform::Sprite* BallSpriteConfig::SpecialSprite() const {
    const BallThemeManager::BallTheme* theme = Current();
    return theme ? theme->SpecialSprite() : nullptr;
}

}  // namespace Tolvaris::GameComponents::BallView
