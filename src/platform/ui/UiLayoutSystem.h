// The UI layout phase: tells UI objects whose rectangle changed size.
#pragma once

#include "platform/core/Engine.h"

namespace Platform {

class UiLayoutSystem : public EngineSystem {
public:
    void Layout() override;
};

}  // namespace Platform
