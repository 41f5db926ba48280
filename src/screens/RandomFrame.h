// Fireworks that start together should not move in step: the first time its state is entered
// after the animator is enabled, the state plays again from a random point of its cycle.
#pragma once

#include "platform/render/AnimatorController.h"

namespace Harnoth::GameComponents::FireWork {

class RandomFrame : public Platform::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) override;

private:
    bool _needRandom = true;  // made afresh with each enabling of the animator
};

}  // namespace Harnoth::GameComponents::FireWork
