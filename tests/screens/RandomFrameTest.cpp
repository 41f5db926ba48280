// Fireworks started together run out of step, and only their first entry is randomised.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "screens/RandomFrame.h"
#include "support/TestWorld.h"

namespace {

// Checks that animators sharing one controller begin its state at different points, and that a
// later Play starts where it is told. RandomFrame is attached to the state, so each of the four
// animators meets it when its object is switched on. Their normalised times must lie between 0 and
// 1 and all differ.
TEST(RandomFrame, AnimatorsEnabledTogetherStartAtDifferentPointsOnce) {
    Platform::AnimationClip clip("Burst", 1.4f, true);
    clip.Scale("", {{0, {0, 0, 1}}, {1.4f, {1, 1, 1}}});
    Platform::AnimatorController controller("Firework");
    controller.AddState("Burst", &clip).AddBehaviour<Harnoth::GameComponents::FireWork::RandomFrame>();
    TestSupport::TestWorld world;
    std::vector<Platform::Animator*> animators;
    for (int i = 0; i < 4; ++i) {
        auto& object = world.Create("Firework" + std::to_string(i));
        object.SetActive(false);
        auto& animator = object.AddComponent<Platform::Animator>();
        animator.SetController(&controller);
        animators.push_back(&animator);
    }
    // All four are switched on with no frame in between, so the differences cannot come from
    // elapsed time.
    for (Platform::Animator* animator : animators) animator->Owner().SetActive(true);
    std::vector<float> starts;
    for (Platform::Animator* animator : animators) {
        const float t = animator->CurrentStateInfo().normalizedTime;
        EXPECT_GE(t, 0);
        EXPECT_LE(t, 1);
        for (float other : starts) EXPECT_NE(t, other);
        starts.push_back(t);
    }
    animators[0]->Play("Burst", 0);
    EXPECT_EQ(animators[0]->CurrentStateInfo().normalizedTime, 0) << "a later entry plays where it is asked to";
}

}  // namespace
