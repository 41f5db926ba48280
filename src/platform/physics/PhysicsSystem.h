// The engine's physics phase: steps the physics world of every loaded scene.
#pragma once

#include "platform/core/Engine.h"

namespace Platform {

// Add it to the engine once (Engine::AddSystem); it must outlive the frames it takes part in.
class PhysicsSystem : public EngineSystem {
public:
    // Runs the fixed steps due in each loaded scene that has a physics world, each step
    // followed by its contact calls.
    void StepPhysics(float scaledSeconds) override;
};

}  // namespace Platform
