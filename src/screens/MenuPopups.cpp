// What the menu's small popups do themselves.
#include "screens/MenuPopups.h"

#include "platform/core/Application.h"
#include "platform/widgets/Graphic.h"

namespace Tolvaris::GameComponents::Popups {

void PopupSetting::PopupSetting::Start() {
    if (Platform::Text* label = tvVersion.Get()) label->SetContent("v" + Platform::Application::Version());
}

void PopupSetting::PopupSetting::TriggerClose() {
    // The popup is told to close before the event goes out, so whatever the listeners open comes
    // after it. The other triggers keep the same order.
    Close();
    actionClose.Invoke();
}

void PopupSetting::PopupSetting::TriggerReward() {
    Close();
    actionReward.Invoke();
}

void PopupSetting::PopupSetting::TriggerReview() {
    Close();
    actionReview.Invoke();
}

void PopupSetting::PopupSetting::TriggerShare() {
    Close();
    actionShare.Invoke();
}

void PopupSetting::PopupSetting::TriggerHelp() {
    Close();
    actionHelp.Invoke();
}

void PopupHelps::PopupHelp::Open() {
    // currPage is not reset here, so the page has to be drawn again from the value it was left at.
    Popup::Open();
    ShowCurrPage();
}

void PopupHelps::PopupHelp::showNextPage() {
    // Pages count from 1: page 6 still moves on to 7, and page 7 stays.
    if (currPage > MAX_PAGE - 1) return;
    ++currPage;
    ShowCurrPage();
}

void PopupHelps::PopupHelp::showBackPage() {
    if (currPage <= 1) return;
    --currPage;
    ShowCurrPage();
}

void PopupHelps::PopupHelp::setAlphaColor(Platform::Button* button, bool isActived) {
    if (!button) return;
    // A dimmed arrow is also inert. Its background and icon each take the dimmed alpha once: the
    // button's own disabled tint is left out, or the two would multiply.
    Platform::ColorBlock colors = button->Colors();
    // White at full alpha is the neutral tint, so the alpha set on the graphics below is what
    // shows.
    colors.disabled = Platform::Color{1, 1, 1, 1};
    button->SetColors(colors);
    button->SetInteractable(isActived);
    for (Platform::Graphic* graphic : button->Owner().GetComponentsInChildren<Platform::Graphic>(true)) {
        Platform::Color color = graphic->GetColor();
        // The alpha is replaced, not multiplied, so repeated calls do not dim the button further.
        color.a = isActived ? 1.0f : 0.4f;
        graphic->SetColor(color);
    }
}

std::string PopupHelps::PopupHelp::descPage() const {
    // Calling an empty std::function would throw, so an unset pageText gives an empty text as
    // well.
    if (currPage < 1 || currPage > 5 || !pageText) return {};
    return pageText(currPage);
}

void PopupHelps::PopupHelp::ShowCurrPage() {
    if (Platform::Text* counter = currPageText.Get())
        counter->SetContent(std::to_string(currPage) + "/" + std::to_string(MAX_PAGE));
    // Page 1 dims the back arrow and page 7 the next arrow; the pages between leave both active.
    setAlphaColor(btnBackPage.Get(), currPage != 1);
    setAlphaColor(btnNextPage.Get(), currPage < MAX_PAGE);
    if (Platform::Text* desc = currPageDescText.Get()) {
        desc->SetContent(descPage());
        // Pages 6 and 7 have no text, so the label's object is switched off there and on again
        // when paging back.
        desc->Owner().SetActive(currPage < 6);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        // The list counts from 0 and currPage from 1: page 3 switches on pages[2] and switches the
        // others off. An unset entry is skipped.
        if (Platform::SceneObject* page = pages[i].Get()) page->SetActive(static_cast<int>(i) == currPage - 1);
    }
}

void PopupQuitGame::PopupQuitGame::QuitGame() {
    Close();
    Platform::Application::Quit();
}

}  // namespace Tolvaris::GameComponents::Popups
