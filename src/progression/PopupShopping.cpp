// Choosing a ball theme in the shop.
#include "progression/PopupShopping.h"

#include "platform/core/Log.h"
#include "services/localize/TextLocalize.h"

namespace Tolvaris::GameComponents::Popups::PopupShopping {

// Settles a theme choice in diamonds: UseBallPackItem pays if the theme is not yet bought, makes
// it current and shows a toast. It asks nothing itself; WouldSpendDiamonds tells a caller
// beforehand whether a question is due. The BallUseItem overload announces and logs, and takes no
// diamonds itself.
void PopupShopping::ShowBallPage() {
    Open();
    ShowBallPage(true);
}

void PopupShopping::ShowBallPage(bool show) {
    if (Platform::SceneObject* page = BallPage.Get()) page->SetActive(show);
}

void PopupShopping::UseBallPackItem(BallThemeManager::BallTheme& theme) {
    Platform::Log::Info("UseBallPackItem");
    if (!currentDiamond || !ballThemeManager) return;
    BallThemeManager::BallTheme* current = ballThemeManager->CurrentBallTheme();
    // Choosing the current theme again ends here, with no payment and no toast.
    if (current && current->Id() == theme.Id()) return;
    bool paid = false;
    if (!ballThemeManager->alreadyBuyThisTheme(theme)) {
        const int diamonds = currentDiamond->Value();
        // Having exactly the price is enough: 100 diamonds buy a theme at 100 and leave 0.
        if (diamonds < theme.CurrentPrice()) {
            showToast(notEnoughDiamondsText ? notEnoughDiamondsText->GetText() : kNotEnoughDiamonds);
            return;
        }
        currentDiamond->SetValue(diamonds - theme.CurrentPrice());
        paid = true;
    }
    ballThemeManager->SetCurrentBallTheme(theme);
    // Comes after the theme has been made current, so listeners run with the choice already set.
    if (paid) onPurchased.Invoke();
    showToast(ballAppliedText ? Packs::TextLocalize::FillPlaceholders(ballAppliedText->GetText(), {theme.Label()})
                              : theme.Label() + kBallApplied);
}

void PopupShopping::UseBallPackItem(const BallUseItem& item) {
    actionUseBallPackItem.Invoke(item);
    if (analyticController) {
        analyticController->LogEvent("LogBallThemeClick_$" + item.label + "_$" + std::to_string(item.oldPrice) + "_$" +
                                     std::to_string(item.currentPrice));
    }
}

bool PopupShopping::WouldSpendDiamonds(BallThemeManager::BallTheme& theme) const {
    if (!currentDiamond || !ballThemeManager || ballThemeManager->alreadyBuyThisTheme(theme)) return false;
    // False for a theme too dear as well, since UseBallPackItem would refuse it with a toast and
    // spend nothing.
    return theme.CurrentPrice() > 0 && currentDiamond->Value() >= theme.CurrentPrice();
}

void PopupShopping::showToast(const std::string& message) {
    if (toastEvent) toastEvent->InvokeEventShowToast(message);
}

}  // namespace Tolvaris::GameComponents::Popups::PopupShopping
