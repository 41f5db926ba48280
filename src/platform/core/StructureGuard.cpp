// The walks' names for the logs.
#include "platform/core/StructureGuard.h"

#include "platform/core/Engine.h"

namespace Platform {

// Finds the current engine's guard and words its walks for log lines; without an engine the lookup
// gives null, which Scope takes as nothing to mark.
StructureGuard* StructureGuard::OfCurrentEngine() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->Guard() : nullptr;
}

// Returns string literals, so the pointer stays valid for the whole run and is not to be freed.
const char* StructureGuard::Describe(Walk walk) {
    switch (walk) {
        case Walk::Frame: return "a frame";
        case Walk::SceneLoad: return "a scene load";
        case Walk::Systems: return "a walk over the engine systems";
        case Walk::Components: return "a walk over an object's components";
        case Walk::Children: return "a walk over an object's children";
        case Walk::EnabledLists: return "a walk over the enabled components";
        case Walk::Routines: return "a walk over the routines";
        case Walk::Subscribers: return "an event's raise";
        case Walk::SceneTeardown: return "a scene's teardown";
        case Walk::EngineTeardown: return "the engine's shutdown";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new Walk lacks its case.
    return "a walk";
}

}  // namespace Platform
