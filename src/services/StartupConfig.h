// The first scene's start-up settings: frame rate, vertical sync, background running, the log
// switch, and the start-up hooks.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Packs::StartupConfig {

class StartupConfig : public Platform::Component {
public:
    void Awake() override;

    int targetFrameRate = 60;
    bool logEnabled = true;
    std::vector<Platform::BoundEvent<>> onInit;  // fired in order; unbound entries are skipped
};

}  // namespace Packs::StartupConfig
