// Behaviour attached to one scene object, with the lifecycle the engine drives.
//
// Lifecycle, in order: Awake (once, when the object is first active), OnEnable, Start (before
// the first Update), Update and LateUpdate each frame, OnDisable, OnDestroy. OnEnable/OnDisable
// follow the component's own switch and the object's activity in the hierarchy. Deactivating the
// object stops the component's routines; disabling only the component does not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"

namespace Platform {

class SceneObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    // The first component of class T on the same object (defined in SceneObject.h).
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: OnEnable has run and OnDisable has not.
    bool IsActiveAndEnabled() const { return _enabledNow; }
    bool HasStarted() const { return _started; }

    // Runs the routine at once up to its first wait. Refused (logged, empty handle) while the
    // object is inactive.
    RoutineHandle StartRoutine(FrameRoutine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Destroys this component alone (its object stays). It is disabled and OnDestroy runs at
    // once; its slot on the object is freed at the end of the frame.
    void Destroy();

    // Called by the engine. A class that keeps the empty Update or LateUpdate is left out of
    // that walk after its first call.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The object's UI rectangle changed size.
    virtual void OnRectTransformDimensionsChange() {}

protected:
    // A wiring check for collaborators the component cannot work without: false when missing,
    // and the first time for each `what`, an error naming the object and the component.
    bool Require(bool present, const std::string& what);

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;

    void EnsureAwake();
    void RefreshEnabled();
    void RunStart();
    void DestroyNow();

    SceneObject* _owner = nullptr;  // set once when attached
    bool _enabled = true;           // the component's own switch
    bool _enabledNow = false;       // OnEnable ran and OnDisable has not
    bool _awakened = false;         // Awake has run
    bool _started = false;          // Start has run
    bool _noUpdate = false;         // its class keeps the empty Update
    bool _noLateUpdate = false;     // its class keeps the empty LateUpdate
    int _enabledSlot = -1;          // index in the engine's list of enabled components, while enabled
    int _updateSlot = -1;           // index in the engine's Update walk, while in it
    int _lateUpdateSlot = -1;       // index in the engine's LateUpdate walk, while in it
    int _routineCount = 0;          // live routines owned, so stopping none is free
    RoutineRecord* _firstRoutine = nullptr;  // the routines owned, newest first, linked through their records
    uint64_t _updatedPass = 0;      // the engine's last Update walk that reached this component
    uint64_t _lateUpdatedPass = 0;  // the same for LateUpdate
    // Where the engine lists it by class while enabled: which list, and the index in it.
    struct TypedSlot {
        uint32_t list;
        uint32_t index;
    };
    std::vector<TypedSlot> _typedSlots;
    std::vector<std::string> _reportedMissing;  // collaborators already reported by Require
};

}  // namespace Platform
