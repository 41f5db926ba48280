// The small popups of the menu: settings, help pages, quit and rating.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/Popup.h"

namespace Tolvaris::GameComponents::Popups::PopupSetting {

// Its buttons close it and hand over to other screens.
class PopupSetting : public Packs::Popup::Popup {
public:
    // The version label reads "v" and the app's version.
    void Start() override;
    void TriggerClose();
    void TriggerReward();
    void TriggerReview();
    void TriggerShare();
    void TriggerHelp();

    Platform::BoundEvent<> actionClose;
    Platform::BoundEvent<> actionReward;
    Platform::BoundEvent<> actionReview;
    Platform::BoundEvent<> actionShare;
    Platform::BoundEvent<> actionHelp;
    Platform::ObjectPtr<Platform::Text> tvVersion;  // optional
};

}  // namespace Tolvaris::GameComponents::Popups::PopupSetting

namespace Tolvaris::GameComponents::Popups::PopupHelps {

// Seven pages; the last one shown stays the current page when the popup opens again.
class PopupHelp : public Packs::Popup::Popup {
public:
    static constexpr int MAX_PAGE = 7;

    void Open() override;
    void showNextPage();
    void showBackPage();
    void ShowCurrPage();
    // The button's images keep their colours, with alpha 1 when active and 0.4 otherwise; an
    // inactive button takes no clicks or keys.
    static void setAlphaColor(Platform::Button* button, bool isActived);
    // The text of the current page; empty for pages without one.
    std::string descPage() const;

    int currPage = 1;
    Platform::ObjectPtr<Platform::Text> currPageDescText;
    Platform::ObjectPtr<Platform::Text> currPageText;
    Platform::ObjectPtr<Platform::Button> btnBackPage;
    Platform::ObjectPtr<Platform::Button> btnNextPage;
    std::vector<Platform::ObjectPtr<Platform::SceneObject>> pages;
    // The texts of pages 1 to 5, in the language shown now (editor: the localised texts).
    std::function<std::string(int page)> pageText;
};

}  // namespace Tolvaris::GameComponents::Popups::PopupHelps

namespace Tolvaris::GameComponents::Popups::PopupQuitGame {

class PopupQuitGame : public Packs::Popup::Popup {
public:
    // Closes, then ends the app.
    void QuitGame();
};

}  // namespace Tolvaris::GameComponents::Popups::PopupQuitGame

namespace Tolvaris::GameComponents::Popups::PopupRate {

// A plain popup; its buttons are wired to the rating and link operations.
class PopupRate : public Packs::Popup::Popup {};

}  // namespace Tolvaris::GameComponents::Popups::PopupRate
