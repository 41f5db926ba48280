// The random start.
#include "screens/RandomFrame.h"

#include "platform/core/Random.h"
#include "platform/render/Animator.h"

namespace Harnoth::GameComponents::FireWork {

// Replays the entered state from a random point, once. The flag is cleared first, so an entry
// caused by Play cannot restart it again.
void RandomFrame::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state) {
    if (!_needRandom) return;
    _needRandom = false;
    animator.Play(state.name, Platform::Random::Value());
}

}  // namespace Harnoth::GameComponents::FireWork
