// The question before diamonds are spent on a ball theme: its name and price. Only its confirm
// button buys; closing it any other way (its cancel button, Escape, Enter) keeps the diamonds.
#pragma once

#include <functional>

#include "progression/BallTheme.h"
#include "services/localize/TextLocalize.h"
#include "ui/Popup.h"

namespace Tolvaris::GameComponents::Popups::PopupShopping {

class PopupConfirmPurchase : public Packs::Popup::Popup {
public:
    // Opens the question about the theme; buy runs if the player confirms this question.
    void Ask(BallThemeManager::BallTheme& theme, std::function<void()> buy);
    // Closes the question and buys what it asked about (once).
    void Confirm();

    Packs::TextLocalize::TextLocalize* message = nullptr;  // "{0}" the theme's name, "{1}" its price

private:
    std::function<void()> _buy;  // what the open question would buy
};

}  // namespace Tolvaris::GameComponents::Popups::PopupShopping
