// A mission row's refresh and claim.
#include "progression/MissionGroupItem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "progression/MissionManager.h"
#include "ui/TextFormat.h"

namespace Packs::Mission {

namespace {
// Binds a row to one mission in the manager's list, draws its count and pays its reward. Start
// looks the mission up once; after that UpdateView and GetReward work through the stored pointer,
// so the manager's lists must not grow or be rebuilt while the row uses it. The saved count
// carries the whole state: below the target, at or above it, or the claim mark.
void SetText(const Platform::ObjectPtr<Platform::Text>& label, const std::string& text) {
    if (Platform::Text* t = label.Get()) t->SetContent(text);
}
void SetShown(const Platform::ObjectPtr<Platform::SceneObject>& object, bool shown) {
    if (Platform::SceneObject* o = object.Get()) o->SetActive(shown);
}
void SetFill(const Platform::ObjectPtr<Platform::Image>& image, float fill) {
    if (Platform::Image* i = image.Get()) i->SetFillAmount(fill);
}
}  // namespace

void MissionGroupItem::Start() {
    GetMissionType();
    if (Platform::Button* button = buttonGetReward.Get()) {
        button->OnClick.Subscribe([this] {
            if (misionItem) GetReward();
        });
    }
    UpdateView();
}

void MissionGroupItem::GetMissionType() {
    misionItem = MissionManager::Ins()->FindMission(misionItemType);
    if (!misionItem)
        Platform::Log::Error("Mission row of kind " + MissionTypeName(misionItemType) + " has no mission in the list", this);
}

void MissionGroupItem::UpdateView() {
    if (!misionItem) return;
    const MissionItem& mission = *misionItem;
    const std::string title = mission.Title();
    SetText(titleSelect, title);
    SetText(titleUnSelect, title);
    int shown = mission.Count();
    // After a claim the count is -10000; the target stands in for it, so a target of 5 reads 5/5
    // with a full bar.
    if (shown < 0 && mission.isDailyMissionType()) shown = mission.limitEnd;
    const std::string progress = Packs::FormatGrouped(shown) + "/" + Packs::FormatGrouped(mission.limitEnd);
    SetText(processTextSelect, progress);
    SetText(processTextUnSelect, progress);
    UpdateGroupSelectStatus();
    // The casts keep 3 of 5 at 0.6 where integer division would give 0; a target of 0 counts as
    // full instead of dividing by zero.
    const float fill = mission.limitEnd > 0 ? static_cast<float>(shown) / static_cast<float>(mission.limitEnd) : 1.0f;
    SetFill(processImageSelect, fill);
    SetFill(processImageUnSelect, fill);
    const std::string reward = "x" + Packs::FormatGrouped(mission.reward);
    SetText(diamondEarnSelect, reward);
    SetText(diamondEarnUnSelect, reward);
}

void MissionGroupItem::UpdateGroupSelectStatus() {
    if (!misionItem) return;
    const bool claimed = misionItem->IsClaimedToday();
    // The claim mark is also below the target, so claimed has to be ruled out first; a claimed row
    // shows selectGroup and GetGroup together.
    const bool inProgress = !claimed && misionItem->Count() < misionItem->limitEnd;
    SetShown(GetGroup, claimed);
    SetShown(selectGroup, !inProgress);
    SetShown(unSelectGroup, inProgress);
}

void MissionGroupItem::GetReward() {
    if (!misionItem || isDailyMissionAlreadyGetRequard()) return;
    MissionItem& mission = *misionItem;
    // The button belongs to the complete look; a tap that still reaches a row short of its
    // target (a second click in the frame of the first) must not pay.
    if (mission.Count() < mission.limitEnd) return;
    if (CurrentDiamond) CurrentDiamond->SetValue(CurrentDiamond->Value() + mission.reward);
    // Main missions drop any surplus, so 7 of 5 restarts at 0, not 2. The daily mark of -10000
    // lies below kClaimedBelow, which makes the next GetReward return early.
    if (mission.progress) mission.progress->SetValue(mission.isMainMissionType() ? 0 : MissionItem::kClaimedMark);
    UpdateView();
    onRewardPaid.Invoke(mission.reward);
}

void MissionGroupItem::showToast(const std::string& message) {
    if (toastEvent) toastEvent->InvokeEventShowToast(message);
}

}  // namespace Packs::Mission
