// The shared shuffle generator.
#include "ui/ListUtilities.h"

#include "platform/core/Random.h"

namespace Packs {

std::mt19937_64& ListUtilities::Rnd() {
    static std::mt19937_64 generator(Platform::Random::NextSeed());
    return generator;
}

}  // namespace Packs
