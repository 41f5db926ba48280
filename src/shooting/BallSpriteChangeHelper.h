// Gives the balls the picture of the current theme: the special one while the switch is on.
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "shooting/BallSpriteConfig.h"

namespace Platform {
class Sprite;
}

namespace Tolvaris::GameComponents::BallView {

class BallSpriteChangeHelper : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateView();

    Packs::DataManager::SavedDataBoolObject* target = nullptr;  // true selects the special picture
    BallSpriteConfig* ballSpriteConfig = nullptr;
    BallThemeManager::BallThemeManager* ballThemeManager = nullptr;
    Platform::BoundEvent<const Platform::Sprite*> actionSetSprite;

private:
    Platform::ScopedConnection _themeChanged;   // while enabled
    Platform::ScopedConnection _targetChanged;  // while enabled
};

}  // namespace Tolvaris::GameComponents::BallView
