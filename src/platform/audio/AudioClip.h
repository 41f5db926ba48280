// A sound in memory: 16-bit stereo at 44.1 kHz, synthesised from a recipe or read from a WAV file.
// A recipe is rendered the first time its samples are asked for, so a run that plays no sound
// (headless, audio off) makes none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"
#include "platform/core/Asset.h"

namespace Platform {

class AudioClip : public Asset {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Interleaved left/right samples.
    AudioClip(std::string name, std::vector<int16_t> stereoSamples);
    // Rendered on first use of its samples.
    AudioClip(std::string name, SoundRecipe recipe);
    // Gives the playing device's copy back.
    ~AudioClip() override;

    // Mono samples in -1..1 at kSampleRate, clamped.
    static std::unique_ptr<AudioClip> FromMono(std::string name, const std::vector<float>& mono);
    static std::unique_ptr<AudioClip> Synthesize(std::string name, const SoundRecipe& recipe);
    // A WAV file in any format SDL reads, converted; null (with the reason) when unreadable.
    static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string* error = nullptr);
    static std::unique_ptr<AudioClip> DecodeWav(std::string name, const std::string& bytes, std::string* error = nullptr);

    // Left/right sample frames and seconds.
    size_t FrameCount() const { return _frameCount; }
    float Length() const { return static_cast<float>(FrameCount()) / kSampleRate; }
    // Main thread only: the first call renders a recipe.
    const std::vector<int16_t>& Samples() const;
    // The loudest sample, 0..1.
    float Peak() const;
    // Mean square loudness of the samples in [from, to) seconds, 0..1.
    float Energy(float from, float to) const;

private:
    mutable std::vector<int16_t> _samples;     // interleaved; filled from _recipe on first use
    mutable std::optional<SoundRecipe> _recipe; // not rendered yet
    size_t _frameCount = 0;                     // left/right frames, known before rendering
};

// The left/right frames a recipe renders to.
size_t RecipeFrameCount(const SoundRecipe& recipe);

// Renders a recipe to mono samples at AudioClip::kSampleRate (deterministic: noise has a fixed seed).
std::vector<float> RenderRecipe(const SoundRecipe& recipe, std::vector<float>* right = nullptr);

}  // namespace Platform
