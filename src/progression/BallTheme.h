// A look for the balls: a normal and a special picture, a shown name and a price in diamonds.
#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "services/localize/TextLocalizeData.h"

namespace Platform {
class Sprite;
}

namespace Tolvaris::GameComponents::BallThemeManager {

class BallTheme : public Platform::Asset {
public:
    const Platform::Sprite* NormalSprite() const { return normalSprite; }
    const Platform::Sprite* SpecialSprite() const { return specialSprite; }
    // The shown name: in the player's language when it has a text.
    std::string Label() const { return labelText ? labelText->GetText() : label; }
    int OldPrice() const { return oldPrice; }
    int CurrentPrice() const { return currentPrice; }
    // The asset's own name: the theme's key everywhere, the stored bought flag's key too.
    const std::string& Id() const { return Name(); }

    const Platform::Sprite* normalSprite = nullptr;   // the ball's usual picture
    const Platform::Sprite* specialSprite = nullptr;  // while the special ball state is on
    std::string label;  // the name in the game's own records (analytics); shown without labelText
    const Packs::TextLocalize::TextLocalizeData* labelText = nullptr;
    int oldPrice = 0;      // struck out, for display only
    int currentPrice = 0;  // diamonds
};

// A theme's state in the shop.
enum class ThemeStatusType { NORMAL = 0, BOUGHT = 1, CURRENT = 2 };

}  // namespace Tolvaris::GameComponents::BallThemeManager
