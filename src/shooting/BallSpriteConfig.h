// The pictures of the current ball theme, for the balls to wear.
#pragma once

#include "platform/core/Asset.h"
#include "progression/BallThemeManager.h"

namespace Tolvaris::GameComponents::BallView {

class BallSpriteConfig : public Platform::Asset {
public:
    // Null without a manager or a theme.
    const Platform::Sprite* NormalSprite() const;
    const Platform::Sprite* SpecialSprite() const;

    BallThemeManager::BallThemeManager* ballThemeManager = nullptr;

private:
    const BallThemeManager::BallTheme* Current() const;
};

}  // namespace Tolvaris::GameComponents::BallView
