// The running game: loaded scenes, the component lists, routines and the frame order.
//
// Frame order: input and window events -> fixed physics steps with their contacts -> Start of new
// components -> Update -> routines waiting for a frame, seconds or a condition -> LateUpdate ->
// UI layout and drawing -> end-of-frame routines -> freeing destroyed objects -> a pending scene load.
//
// Changing the structure from inside a callback. Every call the engine makes into game code
// (lifecycle calls, Update and LateUpdate, contacts, routines and their wait conditions, event
// raises, pointer calls and button clicks) may destroy, add, re-parent, activate or deactivate
// objects and components, subscribe and unsubscribe, start and stop routines and ask for a scene
// load. The rules:
// - Destroy takes effect at once for the game: OnDisable and OnDestroy run, the thing reads as
//   destroyed, GetComponent, FindObjectOfType and ObjectPtr no longer find it. Its memory stays
//   until the end of the frame: a destroyed component keeps its slot on its object, a destroyed
//   object waits in the graveyard. Slots are compacted and memory freed after the end-of-frame
//   routines, where no game code is running.
// - Walks over components, children, enabled components, routines and subscribers never skip a
//   live entry because of a change made during the walk, and never call a destroyed or disabled
//   one. What is added during a walk: a component enabled during Update is started in the next
//   frame; a routine started during the routine phase runs to its first wait at once and is
//   resumed from the next frame on; a subscription made during a raise is called from the next
//   raise. An unsubscribe takes effect at once, even during the raise.
// - A routine stopped from anywhere (its own body or wait condition, another routine, a callback)
//   ends at its next wait; its frame is destroyed only once it is no longer running.
// - A scene load inside a frame happens at the end of the frame (LoadScene). LoadSceneNow called
//   inside a frame or while a scene loads hands over to LoadScene with a warning: nothing is
//   freed under a running caller.
// - Wiring faults are loud: Component::Require names the object and the missing collaborator
//   once; the asset registry logs unknown names and refuses a second asset of the same name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Platform {

class Component;
class SceneObject;

// A layer that takes part in every frame (input, physics, UI, drawing). Empty defaults.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}
    virtual void StepPhysics(float /*scaledSeconds*/) {}
    virtual void Layout() {}
    virtual void Draw() {}
};

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    // Becomes the current engine; there is one at a time.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Replaces the active scene at the end of the frame; objects kept across loads stay.
    void LoadScene(const std::string& name);
    // Replaces the active scene now, between frames (start-up, tests). Inside a frame or a
    // scene load it hands over to LoadScene (see the rules above).
    bool LoadSceneNow(const std::string& name);
    // Inside RunFrame or a scene load: game code may be running.
    bool IsInsideFrame() const { return _insideDepth > 0; }
    bool HasPendingLoad() const { return !_pendingLoad.empty(); }
    Scene& ActiveScene() { return *_activeScene; }
    Scene& KeptScene() { return *_keptScene; }
    std::vector<Scene*> LoadedScenes() const;
    // Raised after a scene load finished building the new scene.
    Event<Scene&> OnSceneLoaded;

    // Frames.
    // One frame in the frame order; without drawing, the systems lay out but draw nothing.
    void RunFrame(float realSeconds, bool draw = true);
    // The frames of one shown frame: Time::FramesPerShownFrame() frames of realSeconds each,
    // only the last of them drawn.
    void RunShownFrame(float realSeconds);
    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    RoutineScheduler& Routines() { return _routines; }
    // Calls OnApplicationPause on every enabled component.
    void NotifyPause(bool paused);

    // The first enabled component of class T on an object switched on all the way up, searching
    // the active scene and then the kept one in tree order. Finds components whose object is
    // still waiting for its creation step in a scene being activated.
    template <class T>
    T* FindObjectOfType() const {
        for (Scene* scene : LoadedScenes()) {
            for (SceneObject* root : scene->Roots()) {
                if (T* found = FindInTree<T>(*root)) return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllActive() const {
        // Systems ask for the same kinds every frame; the answer changes only when a component
        // is enabled or disabled.
        TypedList& cached = _typedLists[std::type_index(typeid(T))];
        if (cached.version != _enabledVersion) {
            cached.items.clear();
            for (Component* c : _updateList) {
                if (auto* typed = c ? dynamic_cast<T*>(c) : nullptr) cached.items.push_back(typed);
            }
            cached.version = _enabledVersion;
        }
        std::vector<T*> found;
        found.reserve(cached.items.size());
        for (void* item : cached.items) found.push_back(static_cast<T*>(item));
        return found;
    }

private:
    friend class Component;
    friend class SceneObject;

    template <class T>
    static T* FindInTree(SceneObject& object);

    void RegisterEnabled(Component& component);
    void UnregisterEnabled(Component& component);
    void QueueStart(Component& component);
    void QueueCompaction(SceneObject& object);
    void CompactObjects();
    bool ReplaceActiveScene(const std::string& name);
    void Bury(std::unique_ptr<SceneObject> object);
    void Bury(std::unique_ptr<Component> component);
    void RunStarts();
    void RunUpdates(bool late);
    void CompactUpdateList();
    void FreeGraveyard();
    void PerformPendingLoad();

    std::map<std::string, SceneBuilder> _builders;           // scene builders by name
    std::unique_ptr<Scene> _keptScene;                       // objects kept across loads
    std::unique_ptr<Scene> _activeScene;                     // the scene last loaded
    std::string _pendingLoad;                                // loaded at the end of the frame
    std::vector<Component*> _updateList;                     // enabled components; null = removed
    struct TypedList {
        uint64_t version = ~uint64_t{0};  // _enabledVersion when items was made
        std::vector<void*> items;         // the enabled components of one class, in update order
    };
    mutable std::unordered_map<std::type_index, TypedList> _typedLists;  // FindAllActive's answers
    uint64_t _enabledVersion = 0;  // counts every change to the set of enabled components
    std::vector<ObjectPtr<Component>> _startQueue;           // enabled and not yet started
    std::vector<std::unique_ptr<SceneObject>> _deadObjects;  // freed at the end of the frame
    std::vector<std::unique_ptr<Component>> _deadComponents; // same
    std::vector<ObjectPtr<SceneObject>> _objectsToCompact;   // objects with destroyed components
    std::vector<EngineSystem*> _systems;                     // in the order added
    RoutineScheduler _routines;                              // every component's routines
    Engine* _previous;                                       // restored as current when this ends
    int _insideDepth = 0;                                    // see IsInsideFrame
    uint64_t _updatePass = 0;                                // counts Update and LateUpdate walks
};

template <class T>
T* Engine::FindInTree(SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveSelf()) return nullptr;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (c.IsDestroyed() || !c.Enabled()) continue;
        if (auto* typed = dynamic_cast<T*>(&c)) return typed;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (T* found = FindInTree<T>(object.Child(i))) return found;
    }
    return nullptr;
}

// The scene list, for game code: builders by name, loads, the active scene's name.
class Scenes {
public:
    static void Register(const std::string& name, Engine::SceneBuilder builder) {
        Engine::Current().RegisterScene(name, std::move(builder));
    }
    static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
    static const std::string& ActiveSceneName() { return Engine::Current().ActiveScene().Name(); }
    static Scene& ActiveScene() { return Engine::Current().ActiveScene(); }
};

}  // namespace Platform
