// One theme row of the shop: its three looks (current, not bought, bought), pictures, labels and
// prices, and the buttons that choose the theme.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "progression/BallTheme.h"

using Tolvaris::GameComponents::BallThemeManager::BallTheme;
using Tolvaris::GameComponents::BallThemeManager::ThemeStatusType;

class BallPackShopItem : public Platform::Component {
public:
    // Either button raises actionUseBallPackItem with the row's theme.
    void Start() override;
    void UpdateUI(BallTheme& item);
    // Exactly one look shown; a value outside the enumeration changes nothing.
    void UpdateSelectedTheme(ThemeStatusType themeStatusType);

    Platform::ObjectPtr<Platform::SceneObject> selectedGroup, unSelectGroup, availbleGroup;
    Platform::ObjectPtr<Platform::Button> btnAvaibleSelected;
    Platform::ObjectPtr<Platform::Image> iconSelected, iconUnSelect, iconAvailble;
    Platform::ObjectPtr<Platform::Text> labelSelected, labelUnSelect, labelAvaible;
    Platform::ObjectPtr<Platform::Text> oldPriceTextSelect, currentPriceText;
    Platform::ObjectPtr<Platform::Button> btnUseUnSelect;
    Platform::Event<BallTheme&>* actionUseBallPackItem = nullptr;  // the list's, handed over
    Platform::Event<BallTheme&>* alreadyUsePackItems = nullptr;
    BallTheme* myItem = nullptr;

private:
    void Use();
};
