// The state machine an animator runs: bool parameters, states that play clips, and the
// transitions between them. One controller serves any number of animators.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Object.h"
#include "platform/render/AnimationClip.h"

namespace Platform {

class Animator;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // 1 per pass through the clip; keeps growing for loops
    float length = 0;          // seconds of the clip
    bool loop = false;
};

// Hooks on a state, made fresh for each animator that runs the controller. Empty defaults.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // the transition needs the parameter to be this
};

struct AnimatorTransition {
    std::string from;                            // empty: from any state (but not into itself)
    std::string to;
    std::vector<AnimatorCondition> conditions;   // all must hold
    bool hasExitTime = false;                    // also waits for the clip to reach exitTime
    float exitTime = 1;                          // normalised time of the source state
};

struct AnimatorState {
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    std::string name;
    ObjectPtr<const AnimationClip> clip;         // may be empty: the state holds still
    float speed = 1;
    std::vector<BehaviourFactory> behaviours;

    template <class T, class... Args>
    AnimatorState& AddBehaviour(Args... args) {
        behaviours.push_back([args...] { return std::make_unique<T>(args...); });
        return *this;
    }
};

class AnimatorController : public Asset {
public:
    explicit AnimatorController(std::string name = {}) : Asset(std::move(name)) {}

    AnimatorController& AddParameter(const std::string& name, bool defaultValue = false);
    // The first state added is the default one unless set.
    AnimatorState& AddState(const std::string& name, const AnimationClip* clip, float speed = 1);
    AnimatorController& AddTransition(AnimatorTransition transition);
    void SetDefaultState(const std::string& name) { _defaultState = name; }

    const std::map<std::string, bool>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorState* DefaultState() const;

private:
    std::map<std::string, bool> _parameters;  // with their defaults
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _defaultState;
};

}  // namespace Platform
