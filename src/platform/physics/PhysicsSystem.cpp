// Steps the physics world of each loaded scene.
#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/PhysicsWorld2D.h"

namespace Platform {

void PhysicsSystem::StepPhysics(float scaledSeconds) {
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        if (PhysicsWorld2D* world = scene->FindExtension<PhysicsWorld2D>()) world->Advance(scaledSeconds);
    }
}

}  // namespace Platform
