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

// Marks a stretch in which game code may run, so that LoadSceneNow knows to wait.
class InsideScope {
public:
    explicit InsideScope(int& depth) : _depth(depth) { ++_depth; }
    ~InsideScope() { --_depth; }
    InsideScope(const InsideScope&) = delete;
    InsideScope& operator=(const InsideScope&) = delete;

private:
    int& _depth;
};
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
    _pendingLoad = name;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    if (IsInsideFrame()) {
        Log::Warning("Scene '" + name + "' is loaded at the end of the frame: LoadSceneNow was called inside a frame");
        LoadScene(name);
        return true;
    }
    return ReplaceActiveScene(name);
}

bool Engine::ReplaceActiveScene(const std::string& name) {
    auto it = _builders.find(name);
    if (it == _builders.end()) return false;
    const InsideScope inside(_insideDepth);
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

void Engine::AddSystem(EngineSystem& system) { _systems.push_back(&system); }

void Engine::RemoveSystem(EngineSystem& system) { std::erase(_systems, &system); }

void Engine::RegisterEnabled(Component& component) {
    component._updateSlot = static_cast<int>(_updateList.size());
    _updateList.push_back(&component);
    if (_typedLists.empty()) return;
    const std::vector<int8_t>& membership = MembershipOf(component);
    for (size_t i = 0; i < _typedLists.size(); ++i) {
        if (!membership[i]) continue;
        TypedList& list = *_typedLists[i];
        if (!list.slots.try_emplace(&component, list.items.size()).second) continue;
        list.items.push_back(list.asVoid(component));
        list.components.push_back(&component);
    }
}

void Engine::UnregisterEnabled(Component& component) {
    if (component._updateSlot >= 0 && component._updateSlot < static_cast<int>(_updateList.size()) &&
        _updateList[component._updateSlot] == &component) {
        _updateList[component._updateSlot] = nullptr;
        // By address, not by class: a component may be on its way out of its destructor.
        for (const std::unique_ptr<TypedList>& owned : _typedLists) {
            TypedList& list = *owned;
            auto slot = list.slots.find(&component);
            if (slot == list.slots.end()) continue;
            list.items[slot->second] = nullptr;
            list.components[slot->second] = nullptr;
            list.slots.erase(slot);
            list.hasHoles = true;
        }
    }
    component._updateSlot = -1;
}

Engine::TypedList& Engine::ListFor(std::type_index type, bool (*isA)(Component&), void* (*asVoid)(Component&)) const {
    if (auto it = _typedListIndex.find(type); it != _typedListIndex.end()) return *_typedLists[it->second];
    _typedListIndex.emplace(type, _typedLists.size());
    auto made = std::make_unique<TypedList>();
    made->isA = isA;
    made->asVoid = asVoid;
    TypedList& list = *made;
    _typedLists.push_back(std::move(made));
    // The one walk over everything enabled: from now on the list follows each change.
    for (Component* c : _updateList) {
        if (!c || !MembershipOf(*c).back()) continue;
        list.slots.emplace(c, list.items.size());
        list.items.push_back(asVoid(*c));
        list.components.push_back(c);
    }
    return list;
}

const std::vector<int8_t>& Engine::MembershipOf(Component& component) const {
    std::vector<int8_t>& known = _membership[std::type_index(typeid(component))];
    known.resize(_typedLists.size(), -1);
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i] < 0) known[i] = _typedLists[i]->isA(component) ? 1 : 0;
    }
    return known;
}

void Engine::CompactTypedLists() {
    for (const std::unique_ptr<TypedList>& owned : _typedLists) {
        TypedList& list = *owned;
        if (!list.hasHoles) continue;
        size_t write = 0;
        for (size_t read = 0; read < list.items.size(); ++read) {
            if (!list.items[read]) continue;
            list.items[write] = list.items[read];
            list.components[write] = list.components[read];
            list.slots[list.components[write]] = write;
            ++write;
        }
        list.items.resize(write);
        list.components.resize(write);
        list.hasHoles = false;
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
            if (components[read]->IsDestroyed()) _deadComponents.push_back(std::move(components[read]));
            else components[write++] = std::move(components[read]);
        }
        components.resize(write);
    }
}

void Engine::Bury(std::unique_ptr<SceneObject> object) { _deadObjects.push_back(std::move(object)); }
void Engine::Bury(std::unique_ptr<Component> component) { _deadComponents.push_back(std::move(component)); }

void Engine::NotifyPause(bool paused) {
    const InsideScope inside(_insideDepth);
    // A copy: components disabled and enabled again by a call must not be missed or called twice.
    std::vector<ObjectPtr<Component>> enabled;
    enabled.reserve(_updateList.size());
    for (Component* c : _updateList) {
        if (c) enabled.emplace_back(c);
    }
    for (const ObjectPtr<Component>& weak : enabled) {
        if (Component* c = weak.Get(); c && c->_enabledNow) c->OnApplicationPause(paused);
    }
}

void Engine::RunStarts() {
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
    const uint64_t pass = ++_updatePass;
    for (size_t i = 0; i < _updateList.size(); ++i) {
        Component* c = _updateList[i];
        if (!c || !c->_started) continue;
        uint64_t& last = late ? c->_lateUpdatedPass : c->_updatedPass;
        if (last == pass) continue;
        last = pass;
        if (late) c->LateUpdate();
        else c->Update();
    }
}

void Engine::CompactUpdateList() {
    size_t write = 0;
    for (size_t read = 0; read < _updateList.size(); ++read) {
        Component* c = _updateList[read];
        if (!c) continue;
        c->_updateSlot = static_cast<int>(write);
        _updateList[write++] = c;
    }
    _updateList.resize(write);
    CompactTypedLists();
}

void Engine::FreeGraveyard() {
    // Freeing may run destructors that bury more; loop until nothing is left.
    while (!_deadObjects.empty() || !_deadComponents.empty()) {
        auto objects = std::move(_deadObjects);
        auto components = std::move(_deadComponents);
        _deadObjects.clear();
        _deadComponents.clear();
    }
}

void Engine::PerformPendingLoad() {
    if (_pendingLoad.empty()) return;
    const std::string name = std::exchange(_pendingLoad, {});
    ReplaceActiveScene(name);
}

void Engine::RunShownFrame(float realSeconds) {
    const int frames = Time::FramesPerShownFrame();
    for (int i = 1; i <= frames; ++i) RunFrame(realSeconds, i == frames);
}

void Engine::RunFrame(float realSeconds, bool draw) {
    const InsideScope inside(_insideDepth);
    Time::BeginFrame(realSeconds);
    for (EngineSystem* s : _systems) s->PollInput();
    for (EngineSystem* s : _systems) s->StepPhysics(Time::DeltaTime());
    RunStarts();
    RunUpdates(false);
    _routines.ResumeWaiting();
    RunUpdates(true);
    for (EngineSystem* s : _systems) s->Layout();
    if (draw) {
        for (EngineSystem* s : _systems) s->Draw();
    }
    _routines.ResumeEndOfFrame();
    CompactObjects();
    CompactUpdateList();
    FreeGraveyard();
    PerformPendingLoad();
}

}  // namespace Platform
