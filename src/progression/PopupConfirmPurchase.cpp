// Asking before a purchase.
#include "progression/PopupConfirmPurchase.h"

#include <utility>

#include "ui/TextFormat.h"

namespace Tolvaris::GameComponents::Popups::PopupShopping {

// Holds the purchase of the open question until Confirm runs it; a new Ask replaces the one held
// before.
void PopupConfirmPurchase::Ask(BallThemeManager::BallTheme& theme, std::function<void()> buy) {
    _buy = std::move(buy);
    if (message) message->SetArguments({theme.Label(), Packs::FormatGrouped(theme.CurrentPrice())}, theme.CurrentPrice());
    Open();
}

void PopupConfirmPurchase::Confirm() {
    // Moved out before anything runs, so a second Confirm finds nothing to buy.
    std::function<void()> buy = std::move(_buy);
    _buy = nullptr;
    if (Showing() && !Closing()) Close();
    if (buy) buy();
}

}  // namespace Tolvaris::GameComponents::Popups::PopupShopping
