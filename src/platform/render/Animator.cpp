// State machine stepping, transitions and clip application.
#include "platform/render/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace Platform {

namespace {
// Steps a state machine and poses the object from the current state's clip. Update feeds a time
// step to Advance, which moves the state's clock, tries a transition, samples the clip and then
// notifies the behaviours. Restart, Play and TryTransition all change state through Enter, which
// pairs the exit and enter callbacks. Behaviours are made on first use of a state and kept under
// its name until the controller changes or the animator restarts.
const std::string kNoState;

float ClipLength(const AnimatorState& state) {
    const AnimationClip* clip = state.clip.Get();
    return clip ? clip->Length() : 0.0f;
}
}  // namespace

void Animator::SetController(const AnimatorController* controller) {
    _controller = controller;
    _behaviours.clear();
    // The state pointer refers into the previous controller, so it is dropped even when no restart
    // follows.
    _state = nullptr;
    if (IsActiveAndEnabled()) Restart();
}

void Animator::SetBool(const std::string& name, bool value) {
    // Parameters are copied from the controller in Restart, so a value set before the first
    // enabling finds no entry and is not kept.
    auto it = _parameters.find(name);
    if (it == _parameters.end()) {
        Log::Warning("Animator has no parameter '" + name + "'", this);
        return;
    }
    it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = _parameters.find(name);
    return it != _parameters.end() && it->second;
}

std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::BehavioursOf(const AnimatorState& state) {
    auto& made = _behaviours[state.name];
    if (made.empty()) {
        for (const auto& factory : state.behaviours) made.push_back(factory());
    }
    return made;
}

void Animator::Enter(const AnimatorState& state, float seconds) {
    if (_state) {
        // Taken before the state changes, so the exit callbacks receive the state being left and
        // its final time.
        const AnimatorStateInfo leaving = CurrentStateInfo();
        for (auto& behaviour : BehavioursOf(*_state)) behaviour->OnStateExit(*this, leaving);
    }
    _state = &state;
    _stateTime = seconds;
    const AnimatorStateInfo entered = CurrentStateInfo();
    for (auto& behaviour : BehavioursOf(state)) behaviour->OnStateEnter(*this, entered);
}

void Animator::Restart() {
    const AnimatorController* controller = _controller.Get();
    // Cleared without exit callbacks: Enter then sees no previous state and only runs the enter
    // side.
    _state = nullptr;
    // Behaviours start afresh with each enabling, like the rest of the animator's state.
    _behaviours.clear();
    _parameters = controller ? controller->Parameters() : std::map<std::string, bool>{};
    if (!controller) return;
    if (const AnimatorState* start = controller->DefaultState()) {
        Enter(*start, 0);
        Apply();
    }
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimatorController* controller = _controller.Get();
    const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr;
    if (!state) {
        Log::Warning("Animator has no state '" + stateName + "'", this);
        return;
    }
    // A normalised time of 0.5 in a clip of 2 seconds starts at 1 second; a state without a clip
    // starts at 0. Playing the current state leaves and enters it again.
    Enter(*state, normalizedTime * ClipLength(*state));
    Apply();
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    if (!_state) return {};
    const float length = ClipLength(*_state);
    const AnimationClip* clip = _state->clip.Get();
    // The normalised time is not wrapped, so 3 seconds into a looping clip of 2 seconds it reads
    // 1.5.
    return {_state->name, length > 0 ? _stateTime / length : 0.0f, length, clip && clip->Loop()};
}

const std::string& Animator::CurrentStateName() const { return _state ? _state->name : kNoState; }

bool Animator::Holds(const AnimatorTransition& transition) const {
    // Without this, a transition from any state would re-enter its own target on each Advance
    // while its conditions hold.
    if (transition.from.empty() && transition.to == _state->name) return false;
    if (!transition.from.empty() && transition.from != _state->name) return false;
    for (const AnimatorCondition& condition : transition.conditions) {
        // An unknown parameter reads as false, so it satisfies a condition that expects false.
        if (GetBool(condition.parameter) != condition.value) return false;
    }
    // A state without a clip stays at normalised time 0, so an exit time above 0 is never reached
    // there.
    if (transition.hasExitTime && CurrentStateInfo().normalizedTime < transition.exitTime) return false;
    return true;
}

bool Animator::TryTransition() {
    const AnimatorController* controller = _controller.Get();
    if (!controller || !_state) return false;
    // Transitions from any state come first.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& transition : controller->Transitions()) {
            // Pass 0 takes the transitions with an empty from, pass 1 those that name a state.
            if (transition.from.empty() != (pass == 0) || !Holds(transition)) continue;
            // If the target state does not exist, the search goes on with the next transition.
            if (const AnimatorState* target = controller->FindState(transition.to)) {
                Enter(*target, 0);
                return true;
            }
        }
    }
    return false;
}

void Animator::Apply() {
    if (!_state) return;
    if (const AnimationClip* clip = _state->clip.Get()) clip->Sample(Owner(), _stateTime);
}

void Animator::Advance(float seconds) {
    if (!_state) return;
    // The clock moves first, so exit times are tested against the new time.
    _stateTime += seconds * _speed * _state->speed;
    TryTransition();
    Apply();
    // Read after the transition, so a state just entered also gets its first update in this call.
    const AnimatorStateInfo info = CurrentStateInfo();
    for (auto& behaviour : BehavioursOf(*_state)) behaviour->OnStateUpdate(*this, info);
}

void Animator::OnEnable() { Restart(); }

void Animator::Update() {
    Advance(_updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace Platform
