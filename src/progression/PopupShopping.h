// The shop popup: its theme page, buying a theme with diamonds and choosing it, and the ball-pack
// click that is reported to analytics.
#pragma once

#include <string>

#include "data/SavedDataObjects.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "progression/AnalyticController.h"
#include "progression/BallThemeManager.h"
#include "ui/Popup.h"
#include "services/localize/TextLocalizeData.h"
#include "ui/ToastEvent.h"

enum class BallPackType { circle = 0, triangle = 1, rhombus = 2 };

// A ball pack as shown in the shop.
struct BallUseItem {
    BallPackType type = BallPackType::circle;
    const Platform::Sprite* icon = nullptr;
    std::string label;
    int oldPrice = 0;
    int currentPrice = 0;
};

namespace Tolvaris::GameComponents::Popups::PopupShopping {

class PopupShopping : public Packs::Popup::Popup {
public:
    static constexpr const char* kNotEnoughDiamonds = "Not Enough Diamonds";
    static constexpr const char* kBallApplied = " ball applied.";

    void ShowBallPage();
    void ShowBallPage(bool show);
    // Buys the theme when it is not bought yet and there are diamonds enough, then makes it current.
    void UseBallPackItem(BallThemeManager::BallTheme& theme);
    // Announces the pack, and logs "LogBallThemeClick_$label_$oldPrice_$currentPrice".
    void UseBallPackItem(const BallUseItem& item);
    void showToast(const std::string& message);
    // Whether choosing the theme would spend diamonds: not bought yet, not free, and affordable.
    // Such a choice is asked about first.
    bool WouldSpendDiamonds(BallThemeManager::BallTheme& theme) const;

    Packs::Analytics::AnalyticController* analyticController = nullptr;
    Packs::ToastView::ToastEvent* toastEvent = nullptr;
    Packs::DataManager::SavedDataIntObject* currentDiamond = nullptr;  // the player's diamonds
    BallThemeManager::BallThemeManager* ballThemeManager = nullptr;
    Platform::ObjectPtr<Platform::SceneObject> BallPage;  // the theme page
    Platform::BoundEvent<const BallUseItem&> actionUseBallPackItem;
    Platform::BoundEvent<> onPurchased;  // after diamonds were paid for a theme
    // The two toasts in the player's language; the English texts above without them.
    const Packs::TextLocalize::TextLocalizeData* notEnoughDiamondsText = nullptr;
    const Packs::TextLocalize::TextLocalizeData* ballAppliedText = nullptr;  // {0} the theme's label
};

}  // namespace Tolvaris::GameComponents::Popups::PopupShopping
