// A sound in memory: 16-bit stereo at 44.1 kHz, synthesised from a recipe or read from a WAV file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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
    // Gives the playing device's copy back.
    ~AudioClip() override;

    // Mono samples in -1..1 at kSampleRate, clamped.
    static std::unique_ptr<AudioClip> FromMono(std::string name, const std::vector<float>& mono);
    static std::unique_ptr<AudioClip> Synthesize(std::string name, const SoundRecipe& recipe);
    // A WAV file in any format SDL reads, converted; null (with the reason) when unreadable.
    static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string* error = nullptr);
    static std::unique_ptr<AudioClip> DecodeWav(std::string name, const std::string& bytes, std::string* error = nullptr);

    // Left/right sample frames and seconds.
    size_t FrameCount() const { return _samples.size() / kChannels; }
    float Length() const { return static_cast<float>(FrameCount()) / kSampleRate; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    // The loudest sample, 0..1.
    float Peak() const;
    // Mean square loudness of the samples in [from, to) seconds, 0..1.
    float Energy(float from, float to) const;

private:
    std::vector<int16_t> _samples;  // interleaved, never changed after construction
};

// Renders a recipe to mono samples at AudioClip::kSampleRate (deterministic: noise has a fixed seed).
std::vector<float> RenderRecipe(const SoundRecipe& recipe, std::vector<float>* right = nullptr);

}  // namespace Platform
