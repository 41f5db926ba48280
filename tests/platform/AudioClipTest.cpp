// Clips made from recipes: rendered on first use, the same sound as rendering at once.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

using namespace Platform;

namespace {

// Two tones panned apart, the second starting later and sliding down: both channels differ.
const SoundRecipe kChime = {{{Waveform::Triangle, 0, 0.22f, 523.25f, 0, 0.3f, 0.003f, 0.15f, 4, -0.5f},
                             {Waveform::Sine, 0.07f, 0.22f, 1318.5f, 660, 0.2f, 0.003f, 0.15f, 6, 0.6f}}};

TEST(AudioClip, ARecipeIsRenderedOnFirstUseToTheSameSamples) {
    const SoundRecipe recipe = kChime;
    const std::unique_ptr<AudioClip> clip = AudioClip::Synthesize("Chime", recipe);
    // Length is known before anything is rendered.
    const size_t frames = clip->FrameCount();
    ASSERT_GT(frames, 0u);
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(frames) / AudioClip::kSampleRate);

    std::vector<float> right;
    const std::vector<float> left = RenderRecipe(recipe, &right);
    ASSERT_EQ(left.size(), frames);
    const std::vector<int16_t>& samples = clip->Samples();
    ASSERT_EQ(samples.size(), frames * AudioClip::kChannels);
    for (size_t i = 0; i < frames; i += 97) {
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
