// Keeps its object across scene loads from its creation step on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Packs {

class DontDestroyOnLoadObject : public Platform::Component {
public:
    void Awake() override { Owner().KeepAcrossLoads(); }
};

}  // namespace Packs
