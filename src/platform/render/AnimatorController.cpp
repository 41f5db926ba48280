// Building and looking up a controller's states.
#include "platform/render/AnimatorController.h"

namespace Platform {

// Fills a state machine's parameters, states and transitions, and finds states by name. Parameter
// names are unique, and adding one again replaces its default.
AnimatorController& AnimatorController::AddParameter(const std::string& name, bool defaultValue) {
    _parameters[name] = defaultValue;
    return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& name, const AnimationClip* clip, float speed) {
    if (_defaultState.empty()) _defaultState = name;
    _states.push_back({name, clip, speed, {}});
    // Points into the vector, so finish using it before the next AddState, which may move the
    // states.
    return _states.back();
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    _transitions.push_back(std::move(transition));
    return *this;
}

// With duplicate names, the state added first wins.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const AnimatorState& state : _states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const { return FindState(_defaultState); }

}  // namespace Platform
