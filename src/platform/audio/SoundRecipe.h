// Short sounds described as tones and noise; the game's own come from its sound set.
#pragma once

#include <vector>

namespace Platform {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// One tone (or burst of noise) in a sound.
struct ToneSegment {
    Waveform wave = Waveform::Sine;
    float start = 0;            // seconds from the start of the sound
    float duration = 0.1f;      // seconds
    float frequency = 440;      // Hz at the start
    float endFrequency = 0;     // Hz at the end, sliding smoothly; 0 keeps frequency
    float volume = 0.5f;        // 0..1 before the envelope
    float attack = 0.004f;      // seconds of fade-in
    float release = 0.03f;      // seconds of fade-out at the end
    float decay = 0;            // exponential fall per second over the tone (0: none)
    float pan = 0;              // -1 left .. 1 right
};

struct SoundRecipe {
    std::vector<ToneSegment> tones;
    float length = 0;  // seconds; 0 ends with the last tone
};

}  // namespace Platform
