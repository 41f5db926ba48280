// The component lifecycle: creation step, enabling, starting and destruction.
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"

namespace Platform {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || IsDestroyed()) return;
    _enabled = enabled;
    RefreshEnabled();
}

void Component::EnsureAwake() {
    if (_awakened || IsDestroyed() || !_owner->ActiveInHierarchy()) return;
    _awakened = true;
    Awake();
}

void Component::RefreshEnabled() {
    const bool should = _enabled && !IsDestroyed() && _awakened && _owner->ActiveInHierarchy();
    if (should == _enabledNow) return;
    _enabledNow = should;
    Engine& engine = Engine::Current();
    if (should) {
        engine.RegisterEnabled(*this);
        if (!_started) engine.QueueStart(*this);
        OnEnable();
    } else {
        engine.UnregisterEnabled(*this);
        OnDisable();
    }
}

// The engine's walks drop a component whose class has no Update or LateUpdate of its own.
void Component::Update() { _noUpdate = true; }
void Component::LateUpdate() { _noLateUpdate = true; }

void Component::RunStart() {
    if (_started || !_enabledNow) return;
    _started = true;
    Start();
}

RoutineHandle Component::StartRoutine(FrameRoutine routine) {
    if (IsDestroyed() || !_owner->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object is inactive", this);
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().Routines().Stop(handle); }

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::TryCurrent()) engine->Routines().StopAll(*this);
}

void Component::DestroyNow() {
    if (IsDestroyed()) return;
    const bool wasEnabled = _enabledNow;
    MarkDestroyed();
    ++_owner->_componentsVersion;
    if (wasEnabled) {
        _enabledNow = false;
        Engine::Current().UnregisterEnabled(*this);
        OnDisable();
    }
    StopAllRoutines();
    if (_awakened) OnDestroy();
}

void Component::Destroy() {
    if (IsDestroyed()) return;
    DestroyNow();
    // The slot in the object's list stays until the end of the frame, so that a walk over the
    // list in progress neither skips nor loses its place.
    Engine::Current().QueueCompaction(*_owner);
}

bool Component::Require(bool present, const std::string& what) {
    if (present) return true;
    if (std::find(_reportedMissing.begin(), _reportedMissing.end(), what) != _reportedMissing.end()) return false;
    _reportedMissing.push_back(what);
    Log::Error(ShortTypeName(typeid(*this)) + " on '" + _owner->Name() + "' needs " + what + ", which is not wired", this);
    return false;
}

}  // namespace Platform
