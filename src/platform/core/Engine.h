// The running game: loaded scenes, the component lists, routines and the frame order.
//
// Frame order: input and window events -> fixed physics steps with their contacts -> Start of new
// components -> Update -> routines waiting for a frame, seconds or a condition -> LateUpdate ->
// UI layout and drawing -> end-of-frame routines -> freeing destroyed objects -> a pending scene load.
//
// Changing the structure from inside a callback. Every call the engine makes into game code
// (lifecycle calls, Update and LateUpdate, contacts, routines and their wait conditions, event
// raises, pointer calls and button clicks) happens inside one of the engine's walks, and the
// engine's StructureGuard knows which are under way:
// - the frame, and a scene load (the old scene's teardown and the new scene's builder);
// - the systems, phase by phase (input, physics steps and their contacts, UI layout, drawing);
// - an object's components while it activates or deactivates;
// - an object's children while it is destroyed, and a scene's roots while the scene activates;
// - the enabled components (Start, Update, LateUpdate, OnApplicationPause);
// - the routines (a started routine's first run, resuming them, their wait conditions, stopping
//   an owner's routines);
// - an event's subscribers while it is raised;
// - a scene's teardown (Scene::DestroyAll) and the engine's shutdown (~Engine).
// Any of them may destroy, create, re-parent, activate or deactivate objects and components,
// subscribe and unsubscribe, start and stop routines, add and remove systems and ask for a scene
// load. What each structure change does:
// - Destroy takes effect at once for the game: OnDisable and OnDestroy run, the thing reads as
//   destroyed, GetComponent, FindObjectOfType and ObjectPtr no longer find it. Its memory stays
//   until the end of the frame: a destroyed component keeps its slot on its object, a destroyed
//   object waits in the graveyard. Slots are compacted and memory freed after the end-of-frame
//   routines, where no game code is running.
// - Create: an object made under a destroyed parent, or in a scene being torn down, is refused
//   life with a warning: it never wakes and goes with its parent or scene. Otherwise it joins at
//   once (an enabled component made during Update is started in the next frame).
// - SetParent under a destroyed parent, or of a root its scene being torn down has let go of, is
//   refused with an error: the object stays where it is and later gets its OnDestroy like any.
// - AddSystem during a frame: the system takes part from the next frame. RemoveSystem: it gets no
//   further call, at once; its place is freed at the end of the frame.
// - LoadScene inside a frame happens at the end of the frame. LoadSceneNow inside a frame, or
//   during any walk between frames, hands over to LoadScene with a warning naming the walk:
//   nothing is freed under a running caller. Both are refused with an error during the engine's
//   shutdown.
// - Walks over components, children, enabled components, routines, subscribers and systems never
//   skip a live entry because of a change made during the walk, and never call a destroyed,
//   disabled or removed one. What is added during a walk: a routine started during the routine
//   phase runs to its first wait at once and is resumed from the next frame on; a subscription
//   made during a raise is called from the next raise. An unsubscribe takes effect at once, even
//   during the raise.
// - A routine stopped from anywhere (its own body or wait condition, another routine, a callback)
//   ends at its next wait; its frame is destroyed only once it is no longer running.
// - Wiring faults are loud: Component::Require names the object and the missing collaborator
//   once; the asset registry logs unknown names and refuses a second asset of the same name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StructureGuard.h"

namespace Platform {

class Component;
class SceneObject;

// The enabled components of one class, as the engine keeps them: walked by index, so enabling
// or disabling during the walk is safe (those disabled are skipped, those enabled join the next
// walk). Use it within the frame it was asked for; the engine compacts its lists at frame end.
template <class T>
class ActiveComponents {
public:
    class Iterator {
    public:
        Iterator(const std::vector<void*>* items, size_t index, size_t end) : _items(items), _index(index), _end(end) {
            SkipRemoved();
        }
        T* operator*() const { return static_cast<T*>((*_items)[_index]); }
        Iterator& operator++() {
            ++_index;
            SkipRemoved();
            return *this;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        void SkipRemoved() {
            while (_index < _end && !(*_items)[_index]) ++_index;
        }
        const std::vector<void*>* _items;
        size_t _index;
        size_t _end;
    };

    explicit ActiveComponents(const std::vector<void*>* items) : _items(items), _end(items ? items->size() : 0) {}
    Iterator begin() const { return {_items, 0, _end}; }
    Iterator end() const { return {_items, _end, _end}; }
    bool Empty() const { return begin() == end(); }
    T* First() const { return Empty() ? nullptr : *begin(); }

private:
    const std::vector<void*>* _items;  // the engine's list; null when there is none
    size_t _end;                       // its length when asked: later ones are not walked
};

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
    // Replaces the active scene now, between frames (start-up, tests). Inside a frame or any
    // walk it hands over to LoadScene (see the rules above).
    bool LoadSceneNow(const std::string& name);
    // Inside RunFrame or a scene load: game code may be running.
    bool IsInsideFrame() const { return _guard.IsUnderWay(Walk::Frame) || _guard.IsUnderWay(Walk::SceneLoad); }
    // Which walks are under way; see the rules above.
    StructureGuard& Guard() { return _guard; }
    const StructureGuard& Guard() const { return _guard; }
    bool HasPendingLoad() const { return !_pendingLoad.empty(); }
    Scene& ActiveScene() { return *_activeScene; }
    Scene& KeptScene() { return *_keptScene; }
    // The active scene, then the kept one.
    std::array<Scene*, 2> LoadedScenes() const;
    // Raised after a scene load finished building the new scene.
    Event<Scene&> OnSceneLoaded;

    // Frames.
    // One frame in the frame order; without drawing, the systems lay out but draw nothing.
    void RunFrame(float realSeconds, bool draw = true);
    // The frames of one shown frame: Time::FramesPerShownFrame() frames of realSeconds each,
    // only the last of them drawn.
    void RunShownFrame(float realSeconds);
    // Added during a frame, a system takes part from the next one; removed, it gets no further
    // call. A system is added once.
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
    // The enabled components of class T in the order they were enabled. The first ask for a
    // class makes its list; from then on enabling and disabling keep it up to date, so asking
    // every frame costs nothing.
    template <class T>
    ActiveComponents<T> ActiveOfType() const {
        return ActiveComponents<T>(&ListFor(typeid(T), &IsA<T>, &AsVoid<T>).items);
    }
    // The same as a list of its own.
    template <class T>
    std::vector<T*> FindAllActive() const {
        std::vector<T*> found;
        for (T* item : ActiveOfType<T>()) found.push_back(item);
        return found;
    }

private:
    friend class Component;
    friend class SceneObject;

    template <class T>
    static T* FindInTree(SceneObject& object);

    // One class's enabled components. items holds each as a T* (in a void*), null once it was
    // disabled, until the end-of-frame compaction; each component keeps its own index.
    struct TypedList {
        bool (*isA)(Component&) = nullptr;
        void* (*asVoid)(Component&) = nullptr;
        std::vector<void*> items;
        std::vector<Component*> components;  // beside items: what each one is
        size_t holes = 0;
    };
    // Components in the order they joined; a slot is null once one left, until the compaction.
    struct WalkList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    // Lists are compacted once a quarter of them is holes: walks skip a few, and a frame in which
    // one ball leaves does not move every entry.
    static bool NeedsCompaction(size_t holes, size_t size) { return holes > 0 && holes * 4 >= size; }
    using SlotField = int Component::*;
    template <class T>
    static bool IsA(Component& c) {
        return dynamic_cast<T*>(&c) != nullptr;
    }
    template <class T>
    static void* AsVoid(Component& c) {
        return static_cast<void*>(dynamic_cast<T*>(&c));
    }
    // Classes are told apart by their type_info's address: found without hashing a name. Should
    // one class have two, it gets two entries with the same answers.
    TypedList& ListFor(const std::type_info& type, bool (*isA)(Component&), void* (*asVoid)(Component&)) const;
    // For each list, whether components of the given class belong to it: worked out once per class.
    const std::vector<int8_t>& MembershipOf(Component& component) const;
    void AddToTypedLists(Component& component) const;
    void CompactTypedLists();
    static void Join(WalkList& list, Component& component, SlotField slot);
    static void Leave(WalkList& list, Component& component, SlotField slot);
    static void Compact(WalkList& list, SlotField slot);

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
    void CompactSystems();
    template <class Call>
    void ForEachSystem(size_t count, Call call);

    std::map<std::string, SceneBuilder> _builders;           // scene builders by name
    std::unique_ptr<Scene> _keptScene;                       // objects kept across loads
    std::unique_ptr<Scene> _activeScene;                     // the scene last loaded
    std::string _pendingLoad;                                // loaded at the end of the frame
    WalkList _enabled;                                       // every enabled component
    WalkList _updaters;                                      // those whose class has an Update
    WalkList _lateUpdaters;                                  // those whose class has a LateUpdate
    mutable std::vector<std::unique_ptr<TypedList>> _typedLists;                 // ActiveOfType's lists
    mutable std::unordered_map<const std::type_info*, size_t> _typedListIndex;   // into _typedLists, by class
    mutable std::unordered_map<const std::type_info*, std::vector<int8_t>> _membership;  // by component class
    std::vector<ObjectPtr<Component>> _startQueue;           // enabled and not yet started
    std::vector<std::unique_ptr<SceneObject>> _deadObjects;  // freed at the end of the frame
    std::vector<std::unique_ptr<Component>> _deadComponents; // same
    std::vector<ObjectPtr<SceneObject>> _objectsToCompact;   // objects with destroyed components
    std::vector<EngineSystem*> _systems;                     // in the order added; null once removed, until compacted
    size_t _systemHoles = 0;                                 // removed ones not yet compacted
    StructureGuard _guard;                                   // see Guard; before the routines, which mark theirs
    RoutineScheduler _routines{_guard};                      // every component's routines
    Engine* _previous;                                       // restored as current when this ends
    bool _shuttingDown = false;                              // ~Engine has begun
    uint64_t _updatePass = 0;                                // counts Update and LateUpdate walks
};

template <class T>
T* Engine::FindInTree(SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveSelf()) return nullptr;
    T* found = nullptr;
    object.ForEachComponent([&found](Component& c) {
        if (c.Enabled()) found = ComponentCast<T>(c);
        return found == nullptr;
    });
    if (found) return found;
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
