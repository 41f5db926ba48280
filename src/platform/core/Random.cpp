// One mt19937_64 for the whole run.
#include "platform/core/Random.h"

#include <chrono>

namespace Platform {

namespace {
// Keeps one engine behind Shared(), which seeds it from the clock on the first call. The draws
// below all go through that engine, so a given seed repeats its results when the same calls come
// in the same order.
struct SharedGenerator {
    std::mt19937_64 engine;
    uint64_t seed = 0;
    bool seeded = false;
};

SharedGenerator& Shared() {
    static SharedGenerator shared;
    if (!shared.seeded) {
        shared.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        shared.engine.seed(shared.seed);
        shared.seeded = true;
    }
    return shared;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // Shared() does its clock seeding before the new seed is stored, so that step cannot overwrite
    // it later.
    SharedGenerator& shared = Shared();
    shared.seed = seed;
    shared.engine.seed(seed);
}

uint64_t Random::CurrentSeed() { return Shared().seed; }

std::mt19937_64& Random::Generator() { return Shared().engine; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution takes a closed range, hence the minus one: Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    return dist(Generator());
}

float Random::Value() { return Range(0.0f, 1.0f); }

uint64_t Random::NextSeed() { return Generator()(); }

}  // namespace Platform
