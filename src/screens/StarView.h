// One star mark of the score bar: a lit and an unlit look.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace Tolvaris::GameComponents::ScoreProgressView {

class StarView : public Platform::Component {
public:
    void SetActive(bool active);

    Platform::ObjectPtr<Platform::SceneObject> activeView;    // the lit star
    Platform::ObjectPtr<Platform::SceneObject> inactiveView;  // the unlit star
};

}  // namespace Tolvaris::GameComponents::ScoreProgressView
