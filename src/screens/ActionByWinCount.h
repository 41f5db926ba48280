// Fires its event every levelsWinThenShowRate wins: when the rating request is offered.
#pragma once

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace GameComponents::AutoReportWinCount {

class ActionByWinCount : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    Packs::DataManager::SavedDataIntObject* winCount = nullptr;  // games won
    int levelsWinThenShowRate = 0;                               // 0 or less: never
    Platform::BoundEvent<int> actionReport;                      // with the win count

private:
    void OnWinCountChanged(int count);

    Packs::DataManager::SavedDataIntObject* _watched = nullptr;
    Platform::EventToken _token = 0;
};

}  // namespace GameComponents::AutoReportWinCount
