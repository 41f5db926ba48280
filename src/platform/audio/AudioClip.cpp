// Clip storage, synthesis of recipes and WAV decoding.
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Math.h"
#include "platform/io/Files.h"

namespace Platform {

namespace {
// Turns sound recipes, mono floats and WAV bytes into one form: interleaved signed 16-bit stereo
// at 44.1 kHz. Each tone of a recipe passes through Oscillator and Envelope into two float mixes,
// which RenderRecipe squeezes and ToSample converts. A clip made from a recipe keeps it until
// Samples() renders it, while the frame count is worked out at construction; Peak and Energy also
// cause the rendering. These const methods therefore change mutable state, with no lock around it.
// A dying clip tells the current device first, because the mixer reads straight from the clip's
// sample storage.
int16_t ToSample(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

// Phase counts turns, not radians, and the caller keeps it in 0..1. The triangle starts at its
// top: phase 0 gives 1, 0.5 gives -1. Noise ignores phase and advances the caller's state once per
// sample.
float Oscillator(Waveform wave, float phase, uint32_t& noise) {
    switch (wave) {
        case Waveform::Sine: return std::sin(2 * Mathf::kPi * phase);
        case Waveform::Square: return phase < 0.5f ? 0.7f : -0.7f;  // softened: squares are loud
        case Waveform::Triangle: return 4 * std::fabs(phase - 0.5f) - 1;
        case Waveform::Saw: return 2 * phase - 1;
        case Waveform::Noise:
            // Unsigned overflow wraps by definition, so the sequence is repeatable. The upper 24
            // bits divided by 2^23 give 0 to just under 2, shifted to -1 to just under 1.
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0;
}

// The factors multiply, so fades may overlap in a short tone. With duration 0.05, release 0.03 and
// decay 20, t = 0.035 gives 0.5 x exp(-0.7), about 0.25. Zero attack or release skips its
// division.
float Envelope(const ToneSegment& tone, float t) {
    float level = 1;
    if (tone.attack > 0 && t < tone.attack) level = t / tone.attack;
    const float untilEnd = tone.duration - t;
    if (tone.release > 0 && untilEnd < tone.release) level *= std::max(0.0f, untilEnd / tone.release);
    if (tone.decay > 0) level *= std::exp(-tone.decay * t);
    return level;
}
}  // namespace

size_t RecipeFrameCount(const SoundRecipe& recipe) {
    float length = recipe.length;
    if (length <= 0) {
        // Without a set length the latest end wins, not the last tone in the list: tones ending at
        // 0.16 s and 0.11 s give 0.16 s, 7056 frames.
        for (const ToneSegment& tone : recipe.tones) length = std::max(length, tone.start + tone.duration);
    }
    return static_cast<size_t>(std::ceil(std::max(0.0f, length) * AudioClip::kSampleRate));
}

std::vector<float> RenderRecipe(const SoundRecipe& recipe, std::vector<float>* right) {
    const size_t frames = RecipeFrameCount(recipe);
    std::vector<float> left(frames, 0.0f);
    std::vector<float> rightMix(frames, 0.0f);
    for (size_t index = 0; index < recipe.tones.size(); ++index) {
        const ToneSegment& tone = recipe.tones[index];
        if (tone.duration <= 0) continue;
        // Seeding by index gives noise tones in one recipe different sequences, yet the same ones
        // at every rendering.
        uint32_t noise = 0x2545F491u + static_cast<uint32_t>(index) * 7919u;
        const size_t first = static_cast<size_t>(std::max(0.0f, tone.start) * AudioClip::kSampleRate);
        const size_t count = static_cast<size_t>(tone.duration * AudioClip::kSampleRate);
        const float endFrequency = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
        // Equal-power panning: the squares of the two gains sum to 1. The later factor sqrt(2)
        // leaves a centred tone at its own level on both sides, while a hard-panned one gets 1.41
        // on one side and 0 on the other.
        const float leftGain = std::sqrt(0.5f * (1 - std::clamp(tone.pan, -1.0f, 1.0f)));
        const float rightGain = std::sqrt(0.5f * (1 + std::clamp(tone.pan, -1.0f, 1.0f)));
        float phase = 0;
        // A tone that runs past a set recipe length is cut there; it doesn't wrap to the start.
        for (size_t i = 0; i < count && first + i < frames; ++i) {
            const float t = static_cast<float>(i) / AudioClip::kSampleRate;
            const float progress = t / tone.duration;
            // Exponential slides sound even across octaves.
            const float frequency = tone.frequency > 0 ? tone.frequency * std::pow(endFrequency / tone.frequency, progress) : 0;
            const float value = Oscillator(tone.wave, phase, noise) * tone.volume * Envelope(tone, t);
            left[first + i] += value * leftGain * std::sqrt(2.0f);
            rightMix[first + i] += value * rightGain * std::sqrt(2.0f);
            // Phase is accumulated from the momentary frequency, so a slide has no jumps in the
            // wave. Wrapping keeps it in the range Oscillator needs and stops precision fading
            // over long tones.
            phase += frequency / AudioClip::kSampleRate;
            phase -= std::floor(phase);
        }
    }
    // Loud mixes are squeezed gently instead of clipping.
    for (size_t i = 0; i < frames; ++i) {
        left[i] = std::tanh(left[i]);
        rightMix[i] = std::tanh(rightMix[i]);
    }
    if (right) *right = std::move(rightMix);
    return left;
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> stereoSamples)
    : Asset(std::move(name)), _samples(std::move(stereoSamples)) {
    // A trailing left sample without its right partner is dropped: 5 samples become 2 frames.
    if (_samples.size() % kChannels) _samples.pop_back();
    _frameCount = _samples.size() / kChannels;
}

// The count must come from the member, as the parameter has been moved from by then. This works
// because _recipe is declared before _frameCount and so is initialised first.
AudioClip::AudioClip(std::string name, SoundRecipe recipe)
    : Asset(std::move(name)), _recipe(std::move(recipe)), _frameCount(RecipeFrameCount(*_recipe)) {}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (!_recipe) return _samples;
    std::vector<float> right;
    const std::vector<float> left = RenderRecipe(*_recipe, &right);
    _samples.reserve(left.size() * kChannels);
    for (size_t i = 0; i < left.size(); ++i) {
        _samples.push_back(ToSample(left[i]));
        _samples.push_back(ToSample(right[i]));
    }
    // Marks the clip as rendered and must come after the loop. If the recipe stayed, the next call
    // would append a second copy and could move the storage the mixer reads from.
    _recipe.reset();
    return _samples;
}

AudioClip::~AudioClip() {
    if (AudioDevice* device = AudioDevice::Current()) device->Forget(*this);
}

std::unique_ptr<AudioClip> AudioClip::FromMono(std::string name, const std::vector<float>& mono) {
    std::vector<int16_t> samples;
    samples.reserve(mono.size() * kChannels);
    for (float v : mono) {
        samples.push_back(ToSample(v));
        samples.push_back(ToSample(v));
    }
    return std::make_unique<AudioClip>(std::move(name), std::move(samples));
}

std::unique_ptr<AudioClip> AudioClip::Synthesize(std::string name, const SoundRecipe& recipe) {
    return std::make_unique<AudioClip>(std::move(name), recipe);
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string* error) {
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) {
        if (error) *error = "cannot read " + path.string();
        return nullptr;
    }
    return DecodeWav(path.stem().string(), *bytes, error);
}

std::unique_ptr<AudioClip> AudioClip::DecodeWav(std::string name, const std::string& bytes, std::string* error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close the stream whether loading succeeds or fails, so no path here
    // closes it.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &wav, &buffer, &length)) {
        if (error) *error = std::string("not a readable WAV file: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT convert{};
    const int built = SDL_BuildAudioCVT(&convert, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, kChannels, kSampleRate);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        if (error) *error = std::string("unsupported WAV format: ") + SDL_GetError();
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input, not just for the result.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, convert.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&convert) != 0) {
        if (error) *error = std::string("WAV conversion failed: ") + SDL_GetError();
        return nullptr;
    }
    // A zero from the build step means the format already matches, and the loaded length stands.
    // Otherwise len_cvt holds the converted size in bytes.
    const size_t converted = built > 0 ? static_cast<size_t>(convert.len_cvt) : length;
    std::vector<int16_t> samples(converted / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    return std::make_unique<AudioClip>(std::move(name), std::move(samples));
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32767.0f;
}

float AudioClip::Energy(float from, float to) const {
    // Times are cut to whole frames before multiplying by the channel count, so both bounds fall
    // on a left sample: 0.5 to 1 s covers samples 44100 up to 88200.
    const size_t first = static_cast<size_t>(std::max(0.0f, from) * kSampleRate) * kChannels;
    const std::vector<int16_t>& samples = Samples();
    const size_t last = std::min(samples.size(), static_cast<size_t>(std::max(0.0f, to) * kSampleRate) * kChannels);
    // An empty or reversed range, or one past the end, gives 0 and avoids dividing by zero.
    if (last <= first) return 0;
    double sum = 0;
    for (size_t i = first; i < last; ++i) {
        const double v = samples[i] / 32767.0;
        sum += v * v;
    }
    return static_cast<float>(sum / static_cast<double>(last - first));
}

}  // namespace Platform
