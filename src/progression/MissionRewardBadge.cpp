// Showing the missions button's badge.
#include "progression/MissionRewardBadge.h"

namespace Packs::Mission {

void MissionRewardBadge::LateUpdate() {
    Platform::SceneObject* mark = badge.Get();
    if (!mark) return;
    // Before its first frame the daily reset has not run: yesterday's counts would show.
    MissionManager* missions = manager.Get();
    const bool waiting = missions && missions->HasStarted() && missions->HasRewardWaiting();
    if (mark->ActiveSelf() != waiting) mark->SetActive(waiting);
}

}  // namespace Packs::Mission
