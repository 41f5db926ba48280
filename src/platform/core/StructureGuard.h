// Which of the engine's walks are under way, so that a structure change asked for during one waits
// for a safe point or is refused (as Box2D's locked world and Godot's blocked tree do).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform {

// The walks that call game code while they hold a place in a list of the engine's.
enum class Walk : uint8_t {
    Frame,          // RunFrame, from input to the pending load
    SceneLoad,      // ReplaceActiveScene: the old scene's teardown and the builder
    Systems,        // one phase over the engine systems (input, physics and contacts, UI, drawing)
    Components,     // an object's components while it activates or deactivates
    Children,       // an object's children while it is destroyed, a scene's roots while it activates
    EnabledLists,   // Start, Update, LateUpdate and OnApplicationPause over the enabled components
    Routines,       // a routine's run, resuming routines, wait conditions, stopping an owner's routines
    Subscribers,    // an event's raise
    SceneTeardown,  // Scene::DestroyAll
    EngineTeardown, // ~Engine
};
inline constexpr size_t kWalkKinds = 10;

class StructureGuard {
public:
    // Marks one walk as under way for its lifetime; walks nest. A null guard (no engine) marks
    // nothing.
    class Scope {
    public:
        Scope(StructureGuard* guard, Walk walk) : _guard(guard), _walk(walk) {
            if (!_guard) return;
            _outer = _guard->_innermost;
            _guard->_innermost = walk;
            ++_guard->_depths[static_cast<size_t>(walk)];
            ++_guard->_total;
        }
        ~Scope() {
            if (!_guard) return;
            _guard->_innermost = _outer;
            --_guard->_depths[static_cast<size_t>(_walk)];
            --_guard->_total;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        StructureGuard* _guard;
        Walk _walk;
        Walk _outer = Walk::Frame;
    };

    // The current engine's guard, null without an engine: for code below the engine (events).
    static StructureGuard* OfCurrentEngine();

    bool AnyUnderWay() const { return _total > 0; }
    bool IsUnderWay(Walk walk) const { return _depths[static_cast<size_t>(walk)] > 0; }
    // The walk begun last among those under way; meaningful while AnyUnderWay.
    Walk Innermost() const { return _innermost; }
    // "a walk over ...", for the logged reason of a deferred or refused change.
    static const char* Describe(Walk walk);

private:
    std::array<int, kWalkKinds> _depths{};  // walks of each kind under way
    int _total = 0;                         // all of them
    Walk _innermost = Walk::Frame;          // see Innermost
};

}  // namespace Platform
