// The frame loop and the engine-wide component lists.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine() : _previous(g_current) {
    g_current = this;
    _keptScene = std::make_unique<Scene>("KeptAcrossLoads");
    _activeScene = std::make_unique<Scene>("Untitled");
}

Engine::~Engine() {
    // While its scenes go, this engine is the current one, even when a newer engine exists: the
    // objects' last calls (stopping routines, unregistering) must reach this engine.
    Engine* const outer = g_current;
    g_current = this;
    _shuttingDown = true;
    const StructureGuard::Scope walk(&_guard, Walk::EngineTeardown);
    // Neither scene brings anything to life any more, whichever empties first.
    _activeScene->Close();
    _keptScene->Close();
    _activeScene->DestroyAll();
    _keptScene->DestroyAll();
    FreeGraveyard();
    _activeScene.reset();
    _keptScene.reset();
    g_current = outer == this ? _previous : outer;
}

Engine& Engine::Current() { return *g_current; }
Engine* Engine::TryCurrent() { return g_current; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { _builders[name] = std::move(builder); }

bool Engine::HasScene(const std::string& name) const { return _builders.contains(name); }

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    if (_shuttingDown) {
        Log::Error("Scene '" + name + "' couldn't be loaded because the engine is shutting down");
        return;
    }
    _pendingLoad = name;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    if (_shuttingDown) {
        Log::Error("Scene '" + name + "' couldn't be loaded because the engine is shutting down");
        return false;
    }
    if (IsInsideFrame()) {
        Log::Warning("Scene '" + name + "' is loaded at the end of the frame: LoadSceneNow was called inside a frame");
        LoadScene(name);
        return true;
    }
    if (_guard.AnyUnderWay()) {
        // Between frames, yet a caller below holds a place in a list the load would free.
        Log::Warning("Scene '" + name + "' is loaded at the end of the next frame: LoadSceneNow was called during " +
                     StructureGuard::Describe(_guard.Innermost()));
        LoadScene(name);
        return true;
    }
    return ReplaceActiveScene(name);
}

bool Engine::ReplaceActiveScene(const std::string& name) {
    auto it = _builders.find(name);
    if (it == _builders.end()) return false;
    const StructureGuard::Scope walk(&_guard, Walk::SceneLoad);
    _activeScene->DestroyAll();
    FreeGraveyard();
    _activeScene = std::make_unique<Scene>(name);
    _activeScene->BeginBuilding();
    it->second(*_activeScene);
    _activeScene->EndBuilding();
    OnSceneLoaded.Invoke(*_activeScene);
    return true;
}

std::array<Scene*, 2> Engine::LoadedScenes() const { return {_activeScene.get(), _keptScene.get()}; }

void Engine::AddSystem(EngineSystem& system) {
    if (std::find(_systems.begin(), _systems.end(), &system) != _systems.end()) return;
    // Appended even during a frame: the frame's phases walk by index up to the count they began
    // with, so a growing list is safe and the newcomer waits for the next frame.
    _systems.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    auto it = std::find(_systems.begin(), _systems.end(), &system);
    if (it == _systems.end()) return;
    // A hole, so that no walk under way loses its place; the caller may free the system next.
    *it = nullptr;
    ++_systemHoles;
    if (!IsInsideFrame() && !_guard.IsUnderWay(Walk::Systems)) CompactSystems();
}

void Engine::CompactSystems() {
    if (_systemHoles == 0) return;
    std::erase(_systems, nullptr);
    _systemHoles = 0;
}

template <class Call>
void Engine::ForEachSystem(size_t count, Call call) {
    const StructureGuard::Scope walk(&_guard, Walk::Systems);
    for (size_t i = 0; i < count; ++i) {
        if (EngineSystem* system = _systems[i]) call(*system);
    }
}

void Engine::Join(WalkList& list, Component& component, SlotField slot) {
    component.*slot = static_cast<int>(list.items.size());
    list.items.push_back(&component);
}

void Engine::Leave(WalkList& list, Component& component, SlotField slot) {
    const int at = component.*slot;
    // The slot must still point at this very component, which makes leaving twice, or leaving a
    // list never joined (slot -1), harmless. The entry is nulled and not erased, so the other
    // components' indexes stay right.
    if (at >= 0 && at < static_cast<int>(list.items.size()) && list.items[at] == &component) {
        list.items[at] = nullptr;
        ++list.holes;
    }
    component.*slot = -1;
}

void Engine::Compact(WalkList& list, SlotField slot) {
    // With 8 entries, one hole gives 4 >= 8 and nothing moves; two holes give 8 >= 8 and the list
    // is closed up.
    if (!NeedsCompaction(list.holes, list.items.size())) return;
    size_t write = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        // Entries move only towards the front and keep their order; each one's stored index has to
        // follow, or Leave would no longer find it.
        c->*slot = static_cast<int>(write);
        list.items[write++] = c;
    }
    list.items.resize(write);
    list.holes = 0;
}

void Engine::RegisterEnabled(Component& component) {
    Join(_enabled, component, &Component::_enabledSlot);
    // The flag is set when the empty base Update runs, so a component known to have none stays out
    // of the walk when enabled again.
    if (!component._noUpdate) Join(_updaters, component, &Component::_updateSlot);
    if (!component._noLateUpdate) Join(_lateUpdaters, component, &Component::_lateUpdateSlot);
    AddToTypedLists(component);
}

void Engine::AddToTypedLists(Component& component) const {
    if (_typedLists.empty()) return;
    const std::vector<int8_t>& membership = MembershipOf(component);
    for (size_t i = 0; i < _typedLists.size(); ++i) {
        if (!membership[i]) continue;
        TypedList& list = *_typedLists[i];
        component._typedSlots.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(list.items.size())});
        // The address of the T part can differ from that of the Component when a class has several
        // bases, so the converted pointer is what gets stored.
        list.items.push_back(list.asVoid(component));
        list.components.push_back(&component);
    }
}

void Engine::UnregisterEnabled(Component& component) {
    const int at = component._enabledSlot;
    // A component that is not registered is left alone, so unregistering twice does nothing.
    if (at < 0 || at >= static_cast<int>(_enabled.items.size()) || _enabled.items[at] != &component) {
        component._enabledSlot = -1;
        return;
    }
    Leave(_enabled, component, &Component::_enabledSlot);
    Leave(_updaters, component, &Component::_updateSlot);
    Leave(_lateUpdaters, component, &Component::_lateUpdateSlot);
    // By the component's own record, not by class: it may be on its way out of its destructor.
    for (const Component::TypedSlot& slot : component._typedSlots) {
        TypedList& list = *_typedLists[slot.list];
        list.items[slot.index] = nullptr;
        list.components[slot.index] = nullptr;
        ++list.holes;
    }
    component._typedSlots.clear();
}

Engine::TypedList& Engine::ListFor(const std::type_info& type, bool (*isA)(Component&), void* (*asVoid)(Component&)) const {
    if (auto it = _typedListIndex.find(&type); it != _typedListIndex.end()) return *_typedLists[it->second];
    const auto index = static_cast<uint32_t>(_typedLists.size());
    _typedListIndex.emplace(&type, index);
    auto made = std::make_unique<TypedList>();
    made->isA = isA;
    made->asVoid = asVoid;
    TypedList& list = *made;
    // The list must be in place before the walk below: MembershipOf then covers it, and back() is
    // the answer for this new list.
    _typedLists.push_back(std::move(made));
    // The one walk over everything enabled: from now on the list follows each change.
    for (Component* c : _enabled.items) {
        if (!c || !MembershipOf(*c).back()) continue;
        c->_typedSlots.push_back({index, static_cast<uint32_t>(list.items.size())});
        list.items.push_back(asVoid(*c));
        list.components.push_back(c);
    }
    return list;
}

const std::vector<int8_t>& Engine::MembershipOf(Component& component) const {
    std::vector<int8_t>& known = _membership[&typeid(component)];
    if (known.size() == _typedLists.size()) return known;
    // Only lists made since the last ask are tested. With answers {1, 0} and a third list added,
    // this gives {1, 0, -1}, and the loop fills in the last one alone.
    known.resize(_typedLists.size(), -1);
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i] < 0) known[i] = _typedLists[i]->isA(component) ? 1 : 0;
    }
    return known;
}

void Engine::CompactTypedLists() {
    for (size_t index = 0; index < _typedLists.size(); ++index) {
        TypedList& list = *_typedLists[index];
        if (!NeedsCompaction(list.holes, list.items.size())) continue;
        size_t write = 0;
        for (size_t read = 0; read < list.items.size(); ++read) {
            Component* c = list.components[read];
            if (!c) continue;
            // The component's own record must follow the move, since UnregisterEnabled clears
            // entries by that index without searching.
            for (Component::TypedSlot& slot : c->_typedSlots) {
                if (slot.list == index) slot.index = static_cast<uint32_t>(write);
            }
            list.items[write] = list.items[read];
            list.components[write] = c;
            ++write;
        }
        list.items.resize(write);
        list.components.resize(write);
        list.holes = 0;
    }
}

void Engine::QueueStart(Component& component) { _startQueue.emplace_back(&component); }

void Engine::QueueCompaction(SceneObject& object) { _objectsToCompact.emplace_back(&object); }

void Engine::CompactObjects() {
    // Objects destroyed meanwhile go whole with their components.
    std::vector<ObjectPtr<SceneObject>> objects = std::move(_objectsToCompact);
    _objectsToCompact.clear();
    for (const ObjectPtr<SceneObject>& weak : objects) {
        SceneObject* object = weak.Get();
        if (!object) continue;
        auto& components = object->_components;
        size_t write = 0;
        for (size_t read = 0; read < components.size(); ++read) {
            // The component changes owner here but is not freed yet; FreeGraveyard does that, so
            // it has to run afterwards.
            if (components[read]->IsDestroyed()) _deadComponents.push_back(std::move(components[read]));
            else components[write++] = std::move(components[read]);
        }
        components.resize(write);
    }
}

void Engine::Bury(std::unique_ptr<SceneObject> object) { _deadObjects.push_back(std::move(object)); }
void Engine::Bury(std::unique_ptr<Component> component) { _deadComponents.push_back(std::move(component)); }

void Engine::NotifyPause(bool paused) {
    const StructureGuard::Scope walk(&_guard, Walk::EnabledLists);
    // A copy: components disabled and enabled again by a call must not be missed or called twice.
    std::vector<ObjectPtr<Component>> enabled;
    enabled.reserve(_enabled.items.size());
    for (Component* c : _enabled.items) {
        if (c) enabled.emplace_back(c);
    }
    for (const ObjectPtr<Component>& weak : enabled) {
        if (Component* c = weak.Get(); c && c->_enabledNow) c->OnApplicationPause(paused);
    }
}

void Engine::RunStarts() {
    const StructureGuard::Scope walk(&_guard, Walk::EnabledLists);
    // Components enabled by a Start are started in the same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i].Get();
        if (c) c->RunStart();
    }
    // Those disabled before starting are queued again when they are enabled.
    _startQueue.clear();
}

void Engine::RunUpdates(bool late) {
    // Up to the end of the list as it grows: a started component disabled and enabled again
    // during the walk moves to the end and still gets its one call of the frame.
    const StructureGuard::Scope walk(&_guard, Walk::EnabledLists);
    const uint64_t pass = ++_updatePass;
    WalkList& list = late ? _lateUpdaters : _updaters;
    const SlotField slot = late ? &Component::_lateUpdateSlot : &Component::_updateSlot;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c || !c->_started) continue;
        uint64_t& last = late ? c->_lateUpdatedPass : c->_updatedPass;
        if (last == pass) continue;
        last = pass;
        if (late) c->LateUpdate();
        else c->Update();
        if (late ? c->_noLateUpdate : c->_noUpdate) Leave(list, *c, slot);
    }
}

void Engine::CompactUpdateList() {
    Compact(_enabled, &Component::_enabledSlot);
    Compact(_updaters, &Component::_updateSlot);
    Compact(_lateUpdaters, &Component::_lateUpdateSlot);
    CompactTypedLists();
}

void Engine::FreeGraveyard() {
    // Freeing may run destructors that bury more; loop until nothing is left.
    while (!_deadObjects.empty() || !_deadComponents.empty()) {
        // Moved into locals, so that a destructor which buries something adds to the emptied
        // members and not to a vector being destroyed.
        auto objects = std::move(_deadObjects);
        auto components = std::move(_deadComponents);
        _deadObjects.clear();
        _deadComponents.clear();
    }
}

void Engine::PerformPendingLoad() {
    if (_pendingLoad.empty()) return;
    // Cleared before loading, so that a load requested while the new scene is built stays pending
    // for the end of the next frame.
    const std::string name = std::exchange(_pendingLoad, {});
    ReplaceActiveScene(name);
}

void Engine::RunShownFrame(float realSeconds) {
    const int frames = Time::FramesPerShownFrame();
    // For three frames, i = 1 and 2 run undrawn and i = 3 is drawn; for zero, nothing runs.
    for (int i = 1; i <= frames; ++i) RunFrame(realSeconds, i == frames);
}

void Engine::RunFrame(float realSeconds, bool draw) {
    const StructureGuard::Scope frame(&_guard, Walk::Frame);
    // Systems added during the frame take part from the next one.
    const size_t systems = _systems.size();
    Time::BeginFrame(realSeconds);
    ForEachSystem(systems, [](EngineSystem& s) { s.PollInput(); });
    ForEachSystem(systems, [](EngineSystem& s) { s.StepPhysics(Time::DeltaTime()); });
    RunStarts();
    RunUpdates(false);
    _routines.ResumeWaiting();
    RunUpdates(true);
    ForEachSystem(systems, [](EngineSystem& s) { s.Layout(); });
    if (draw) ForEachSystem(systems, [](EngineSystem& s) { s.Draw(); });
    _routines.ResumeEndOfFrame();
    CompactObjects();
    CompactUpdateList();
    CompactSystems();
    FreeGraveyard();
    PerformPendingLoad();
}

}  // namespace Platform
