// One row of the mission popup: the mission's title, progress and reward, and its claim button.
#pragma once

#include <string>

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "progression/MissionItem.h"
#include "ui/ToastEvent.h"

namespace Packs::Mission {

class MissionGroupItem : public Platform::Component {
public:
    // Finds the row's mission, connects the claim button, refreshes.
    void Start() override;
    void UpdateView();
    // Pays the reward once: a daily mission stays claimed until the next daily reset, a main one
    // counts again from 0. A mission short of its target pays nothing.
    void GetReward();
    bool isDailyMissionAlreadyGetRequard() const { return misionItem && misionItem->IsClaimedToday(); }
    void showToast(const std::string& message);
    // The state shown: claimed today, in progress, or complete and waiting.
    void UpdateGroupSelectStatus();

    DataManager::SavedDataIntObject* CurrentDiamond = nullptr;  // the player's diamonds
    Platform::ObjectPtr<Platform::SceneObject> selectGroup, unSelectGroup, GetGroup;
    Platform::ObjectPtr<Platform::Button> buttonGetReward;
    Platform::ObjectPtr<Platform::Text> titleSelect, titleUnSelect;
    MissionType misionItemType = MissionType::daily_quest_complete;  // which mission the row shows
    Platform::ObjectPtr<Platform::Image> processImageSelect, processImageUnSelect;
    Platform::ObjectPtr<Platform::Text> processTextSelect, processTextUnSelect, diamondEarnSelect, diamondEarnUnSelect;
    MissionItem* misionItem = nullptr;  // found at the first frame
    ToastView::ToastEvent* toastEvent = nullptr;
    Platform::BoundEvent<int> onRewardPaid;  // after a claim's writes, with the diamonds paid

private:
    void GetMissionType();
};

}  // namespace Packs::Mission
