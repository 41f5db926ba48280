// The mission popup: the daily and the main missions on two pages with their tabs.
#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "ui/Popup.h"
#include "ui/ToastEvent.h"

namespace Packs::Mission {

class PopupMission : public Popup::Popup {
public:
    void Start() override { showDailyQuestPage(); }
    void showDailyQuestPage();
    void showMainQuestPage();
    void showToast(const std::string& message);

    Platform::ObjectPtr<Platform::SceneObject> dailyQuestPage, mainQuestPage;
    Platform::ObjectPtr<Platform::SceneObject> dailyQuestTabSelect, dailyQuestTabUnSelect;
    Platform::ObjectPtr<Platform::SceneObject> mainQuestTabSelect, mainQuestTabUnSelect;
    ToastView::ToastEvent* toastEvent = nullptr;

private:
    void ShowPage(bool daily);
};

}  // namespace Packs::Mission
