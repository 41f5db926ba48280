// One tab of a tab strip: a selected look, an unselected look, and events fired on selection.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace Harnoth::GameComponents::LeaderBoard {

class MyTabButton : public Platform::Component {
public:
    // Shows one look and hides the other; when active, fires every onActive event in order,
    // again each time it is selected.
    void SetActive(bool active);

    Platform::ObjectPtr<Platform::SceneObject> activeGroup;    // shown while selected
    Platform::ObjectPtr<Platform::SceneObject> inActiveGroup;  // shown while not
    std::vector<Platform::BoundEvent<>> onActive;              // fired on selection
};

}  // namespace Harnoth::GameComponents::LeaderBoard
