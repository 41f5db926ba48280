// The asset registry: one asset per name, loud lookups.
#include <gtest/gtest.h>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"

using namespace Platform;

namespace {

// Checks that a registry keeps the first asset of a name and logs an error when a lookup fails.
// Speed and Colour are separate asset classes, so an asset stored as one can be asked for as the
// other. Each test creates its LogCapture before the registry and reads the errors from it.
struct Speed : Asset {
    float value = 0;
};
struct Colour : Asset {};

TEST(AssetRegistry, ASecondAssetOfANameIsRefusedAndTheFirstStays) {
    LogCapture capture;
    AssetRegistry registry;
    registry.Add<Speed>("BallSpeed").value = 1;
    // Add returns a reference even when it refuses, so the refused asset needs an owner that keeps
    // it alive.
    Speed& second = registry.Add<Speed>("BallSpeed");
    second.value = 2;  // the refused one stays usable by whoever made it
    EXPECT_EQ(registry.Count(), 1u);
    ASSERT_NE(registry.Get<Speed>("BallSpeed"), nullptr);
    EXPECT_EQ(registry.Get<Speed>("BallSpeed")->value, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Asset 'BallSpeed' is defined twice: the second one is refused"));
}

TEST(AssetRegistry, LookingUpAMissingNameOrTheWrongClassIsAnError) {
    LogCapture capture;
    AssetRegistry registry;
    registry.Add<Colour>("Tint");
    EXPECT_EQ(registry.Find<Speed>("Nowhere"), nullptr);
    EXPECT_EQ(registry.Get<Speed>("Tint"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Asset 'Nowhere' is missing"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Asset 'Tint' is not a Speed"));
    EXPECT_FALSE(registry.Contains("Nowhere"));
    // One line came from Find and one from Get.
    EXPECT_EQ(capture.Lines().size(), 2u) << "Contains asks quietly";
}

}  // namespace
