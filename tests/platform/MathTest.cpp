// Rounding to the even neighbour, colours, and the seeded generator.
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

using namespace Platform;

// Compares results of the rounding, hex colour and random helpers exactly, with no tolerance, so
// even a last-bit change in a float fails.
TEST(Mathf, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.49f, 2}, {2.51f, 3}};
    for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(Color, ParsesHexAndFallsBackToWhite) {
    EXPECT_EQ(Color::FromHex("#FF0000"), (Color{1, 0, 0, 1}));
    // The last two digits are the alpha: hex 80 is 128, so 128 / 255, about 0.502.
    EXPECT_EQ(Color::FromHex("#00000080").a, 128 / 255.0f);
    // Two digits are too few, and the result is the default colour.
    EXPECT_EQ(Color::FromHex("#12"), Color());
    EXPECT_EQ(Color::FromHex("#GG0000"), Color());
}

TEST(Random, SameSeedSameSequence) {
    Random::Seed(7);
    const int a = Random::Range(0, 1000);
    const float b = Random::Range(0.0f, 1.0f);
    // Seeding again must restart the sequence, so both draws repeat in the same order.
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
    // Equal bounds leave nothing to choose from and give the bound itself.
    EXPECT_EQ(Random::Range(5, 5), 5);
}
