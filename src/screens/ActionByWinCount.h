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

    Platform::ScopedConnection _winCountChanged;  // on winCount while enabled
};

}  // namespace GameComponents::AutoReportWinCount
