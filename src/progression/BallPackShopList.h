// The shop's theme page: one row per theme in shop order, rebuilt whenever the current theme
// changes.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "progression/BallPackShopItem.h"
#include "progression/BallThemeManager.h"

class BallPackShopList : public Platform::Component {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUI(BallTheme& currentTheme);
    ThemeStatusType GetThemeStatus(const BallTheme& item, const std::string& currentThemeId);

    Tolvaris::GameComponents::BallThemeManager::BallThemeManager* ballThemeManager = nullptr;
    Platform::ObjectPtr<Platform::SceneObject> gridRoot;  // parent of the rows
    const Platform::Prefab* _ballPackItemUi = nullptr;    // the row template
    Platform::Event<BallTheme&> clickUseBallPackItem;     // a theme's button was tapped
    Platform::Event<BallTheme&> alreadyUsePackItems;      // handed to each row; nothing raises it

private:
    Platform::ScopedConnection _themeChanged;  // the rows follow the current theme while enabled
};
