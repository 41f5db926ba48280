// Runs an animator controller on its object: bool parameters drive transitions between states,
// and the current state's clip is applied each frame.
//
// Enabling the animator resets its parameters to the controller's defaults and enters the
// default state at once. It advances in Update with scaled time (frozen at time scale 0) or,
// for menus shown while the game is paused, with real time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/AnimatorController.h"

namespace Platform {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    const AnimatorController* Controller() const { return _controller.Get(); }
    // Takes effect at once: parameters reset and the default state is entered when enabled.
    void SetController(const AnimatorController* controller);
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Unknown names are logged and ignored (reads give false).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return _parameters.contains(name); }

    // Jumps to a state at a normalised time (0..1 of its clip); OnStateEnter runs.
    void Play(const std::string& stateName, float normalizedTime = 0);
    AnimatorStateInfo CurrentStateInfo() const;
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }

    // Advances by seconds: time, transitions (one per call), then the clip is applied.
    void Advance(float seconds);
    // The behaviours made for a state, to reach their fields.
    template <class T>
    T* FindBehaviour(const std::string& stateName) const;

    void OnEnable() override;
    void Update() override;

private:
    void Restart();
    void Enter(const AnimatorState& state, float seconds);
    bool TryTransition();
    bool Holds(const AnimatorTransition& transition) const;
    void Apply();
    std::vector<std::unique_ptr<StateMachineBehaviour>>& BehavioursOf(const AnimatorState& state);

    ObjectPtr<const AnimatorController> _controller;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    float _speed = 1;
    std::map<std::string, bool> _parameters;         // current values
    const AnimatorState* _state = nullptr;           // current state, owned by the controller
    float _stateTime = 0;                            // seconds since the state was entered
    std::map<std::string, std::vector<std::unique_ptr<StateMachineBehaviour>>> _behaviours;  // by state
};

template <class T>
T* Animator::FindBehaviour(const std::string& stateName) const {
    auto it = _behaviours.find(stateName);
    if (it == _behaviours.end()) return nullptr;
    for (const auto& behaviour : it->second) {
        if (auto* typed = dynamic_cast<T*>(behaviour.get())) return typed;
    }
    return nullptr;
}

}  // namespace Platform
