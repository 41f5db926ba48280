// The stock recipes: short, soft and in one key so that overlapping sounds stay pleasant.
#include "platform/audio/SoundRecipe.h"

#include <cmath>

namespace Platform {

namespace {
// Frequency of a note counted in semitones from A4 (440 Hz).
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }
}  // namespace

// Values follow the field order of ToneSegment: wave, start, duration, both frequencies, volume,
// attack, release, decay. Here the pitch slides from 1400 to 900 Hz within 50 ms.
SoundRecipe SoundRecipes::Click() {
    return {{{Waveform::Sine, 0, 0.05f, 1400, 900, 0.45f, 0.002f, 0.03f, 20}}};
}

// The noise tone can have frequency 0 because its oscillator ignores phase.
SoundRecipe SoundRecipes::Hit() {
    return {{{Waveform::Triangle, 0, 0.06f, 620, 520, 0.4f, 0.001f, 0.04f, 30},
             {Waveform::Noise, 0, 0.02f, 0, 0, 0.08f, 0.001f, 0.015f, 0}}};
}

SoundRecipe SoundRecipes::Break() {
    return {{{Waveform::Noise, 0, 0.16f, 0, 0, 0.25f, 0.001f, 0.12f, 14},
             {Waveform::Square, 0, 0.12f, 330, 110, 0.16f, 0.002f, 0.08f, 10},
             {Waveform::Sine, 0.01f, 0.1f, 880, 440, 0.2f, 0.002f, 0.06f, 12}}};
}

SoundRecipe SoundRecipes::Reward() {
    SoundRecipe recipe;
    const int arpeggio[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.07 s apart but last 0.22 s, so they overlap, and the sound ends at 0.43 s.
        // The second tone, 12 semitones up, doubles the frequency.
        recipe.tones.push_back({Waveform::Triangle, i * 0.07f, 0.22f, Note(arpeggio[i]), 0, 0.3f, 0.003f, 0.15f, 4});
        recipe.tones.push_back({Waveform::Sine, i * 0.07f, 0.22f, Note(arpeggio[i] + 12), 0, 0.08f, 0.003f, 0.15f, 6});
    }
    return recipe;
}

SoundRecipe SoundRecipes::Lose() {
    SoundRecipe recipe;
    const int fall[] = {-2, -5, -9};
    for (int i = 0; i < 3; ++i) {
        // Each note sinks by 3 percent while it sounds.
        recipe.tones.push_back({Waveform::Triangle, i * 0.16f, 0.3f, Note(fall[i]), Note(fall[i]) * 0.97f, 0.3f, 0.005f,
                                0.2f, 3});
    }
    return recipe;
}

SoundRecipe SoundRecipes::MusicLoop() {
    constexpr float kBeat = 60.0f / 96.0f;
    SoundRecipe recipe;
    // Sixteen beats of 0.625 s make exactly 10 s. Left at 0, the length would end with the last
    // bass note at 9.9375 s, and each repeat would come in early.
    recipe.length = 16 * kBeat;
    // A minor, F, C, G: bass on every beat, a soft pad, and a sparse melody.
    const int roots[4] = {-24, -28, -21, -26};  // A2 F2 C3 G2
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const float at = (bar * 4 + beat) * kBeat;
            recipe.tones.push_back({Waveform::Triangle, at, kBeat * 0.9f, Note(roots[bar]), 0, 0.28f, 0.01f, 0.2f, 2});
        }
        for (int voice = 0; voice < 3; ++voice) {
            // The three chord voices are panned -1, 0 and 1. Each lasts 97 percent of the bar, so
            // it fades out before the next chord.
            recipe.tones.push_back({Waveform::Sine, bar * 4 * kBeat, 4 * kBeat * 0.97f, Note(chords[bar][voice]), 0, 0.06f,
                                    0.3f, 0.5f, 0, voice - 1.0f});
        }
    }
    const int melody[] = {12, 10, 7, 10, 8, 7, 3, 5, 7, 10, 15, 12, 10, 7, 5, 7};
    for (int i = 0; i < 16; ++i) {
        // The fourth beat of each bar rests, so every fourth entry of the melody goes unplayed.
        if (i % 4 == 3) continue;
        recipe.tones.push_back({Waveform::Sine, i * kBeat, kBeat * 0.6f, Note(melody[i]), 0, 0.12f, 0.01f, 0.2f, 3, 0.3f});
    }
    for (int i = 0; i < 32; ++i) {
        // Noise ticks fall every half beat, louder on the beat (0.04) than between beats (0.025).
        recipe.tones.push_back({Waveform::Noise, i * kBeat / 2, 0.03f, 0, 0, i % 2 ? 0.025f : 0.04f, 0.001f, 0.025f, 0});
    }
    return recipe;
}

}  // namespace Platform
