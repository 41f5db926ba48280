// Switching the mission popup's pages.
#include "progression/PopupMission.h"

namespace Packs::Mission {

namespace {
// Switches the mission popup between its daily and main pages. Both public calls go through
// ShowPage, which shows one page with its selected tab and turns the other to its unselected look.
// Single objects that are not set are skipped.
void SetShown(const Platform::ObjectPtr<Platform::SceneObject>& object, bool shown) {
    if (Platform::SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void PopupMission::ShowPage(bool daily) {
    // A page and its tabs change together, so without the page its tabs keep their state.
    if (dailyQuestPage.Get()) {
        SetShown(dailyQuestPage, daily);
        SetShown(dailyQuestTabSelect, daily);
        SetShown(dailyQuestTabUnSelect, !daily);
    }
    if (mainQuestPage.Get()) {
        SetShown(mainQuestPage, !daily);
        SetShown(mainQuestTabSelect, !daily);
        SetShown(mainQuestTabUnSelect, daily);
    }
}

void PopupMission::showDailyQuestPage() { ShowPage(true); }

void PopupMission::showMainQuestPage() { ShowPage(false); }

void PopupMission::showToast(const std::string& message) {
    if (toastEvent) toastEvent->InvokeEventShowToast(message);
}

}  // namespace Packs::Mission
