// The mark on the missions button while some mission waits to be claimed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "progression/MissionManager.h"

namespace Packs::Mission {

class MissionRewardBadge : public Platform::Component {
public:
    // Follows the scene's missions every frame: a claim or a new count shows at once.
    void LateUpdate() override;

    Platform::ObjectPtr<Platform::SceneObject> badge;
    Platform::ObjectPtr<MissionManager> manager;  // the scene's missions
};

}  // namespace Packs::Mission
