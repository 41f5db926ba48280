// The shared random generator: seeded once per run, from the clock or from --seed.
#pragma once

#include <cstdint>
#include <random>

namespace Platform {

class Random {
public:
    // Seeds the shared generator; until called, it is seeded from the clock at first use.
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    // A seed for a generator of its own, drawn from the shared one (deterministic under --seed).
    static uint64_t NextSeed();
    static std::mt19937_64& Generator();
};

}  // namespace Platform
