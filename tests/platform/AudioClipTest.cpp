// Clips made from recipes: rendered on first use, the same sound as rendering at once.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

using namespace Platform;

namespace {

// Compares a clip made from a recipe with the same recipe rendered directly, and checks the empty
// case. The frame count is read before the samples, so the length promised in advance can be held
// against what rendering delivers.
TEST(AudioClip, ARecipeIsRenderedOnFirstUseToTheSameSamples) {
    const SoundRecipe recipe = SoundRecipes::Reward();
    const std::unique_ptr<AudioClip> clip = AudioClip::Synthesize("Reward", recipe);
    // Length is known before anything is rendered.
    const size_t frames = clip->FrameCount();
    ASSERT_GT(frames, 0u);
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(frames) / AudioClip::kSampleRate);

    std::vector<float> right;
    const std::vector<float> left = RenderRecipe(recipe, &right);
    ASSERT_EQ(left.size(), frames);
    const std::vector<int16_t>& samples = clip->Samples();
    ASSERT_EQ(samples.size(), frames * AudioClip::kChannels);
    // Samples are interleaved, left then right: frame 97 sits at indexes 194 and 195. Checking one
    // frame in 97 still spreads over the whole clip.
    for (size_t i = 0; i < frames; i += 97) {
        // A tolerance of one step allows for rounding or truncation when the float becomes a
        // 16-bit integer.
        EXPECT_NEAR(samples[2 * i], left[i] * 32767.0f, 1.0f) << "frame " << i;
        EXPECT_NEAR(samples[2 * i + 1], right[i] * 32767.0f, 1.0f) << "frame " << i;
    }
    EXPECT_EQ(clip->FrameCount(), frames);
    EXPECT_EQ(&clip->Samples(), &samples);  // rendered once, kept
    EXPECT_GT(clip->Peak(), 0.05f);
}

TEST(AudioClip, AnEmptyRecipeMakesAnEmptyClip) {
    const std::unique_ptr<AudioClip> clip = AudioClip::Synthesize("Nothing", SoundRecipe{});
    EXPECT_EQ(clip->FrameCount(), 0u);
    EXPECT_TRUE(clip->Samples().empty());
    // Peak has to cope with having no samples to take a maximum of.
    EXPECT_EQ(clip->Peak(), 0.0f);
}

}  // namespace
