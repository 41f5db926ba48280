// The mission popup's and the ball shop's layout file: the shipped one loads as designed, and bad
// values are refused with what is wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/GameAssets.h"
#include "scenes/ProgressionLayout.h"
#include "support/TestWorld.h"

using BrickVolley::ProgressionLayout;

namespace {

// Runs ProgressionLayout::Load on the shipped file, whose sizes are compared with the design's,
// and on small JSON fragments with one bad value each, which must give no layout and an exact
// error text.
TEST(ProgressionLayout, TheShippedFileLoadsWithTheLookOfTheDesign) {
    std::string error;
    const auto layout = ProgressionLayout::Load(BrickVolley::GameAssets::DefaultFolder() / "config" / "progression_screens.json", error);
    // Stops the test here on a refusal, because the lines below dereference the optional.
    ASSERT_TRUE(layout.has_value()) << error;
    EXPECT_EQ(layout->missions.rowHeight, 128);
    EXPECT_EQ(layout->missions.claimSize, (Platform::Vector2{170, 84}));
    EXPECT_EQ(layout->shop.cellSize, (Platform::Vector2{180, 250}));
    EXPECT_EQ(layout->shop.columns, 4);
    EXPECT_GE(layout->shop.inUseTextSize, 28);
}

TEST(ProgressionLayout, BadValuesAreRefusedWithWhatIsWrong) {
    // A fragment gives just the value it spoils. The claimSize of [170, 200] is still refused
    // against rowHeight, so that check uses a height the fragment does not set.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"missions": {"rowHeight": "tall"}})", "progression_screens.json: missions.rowHeight is not a number"},
        {R"({"missions": {"titleTextSize": 20}})", "progression_screens.json: missions.titleTextSize is 20, outside 28 to 200"},
        {R"({"missions": {"claimSize": [170]}})", "progression_screens.json: missions.claimSize is not an [x, y] point"},
        {R"({"missions": {"claimSize": [170, 200]}})", "progression_screens.json: missions.claimSize is taller than rowHeight"},
        {R"({"missions": {"claimedTextInset": 300}})",
         "progression_screens.json: missions.claimedTextInset leaves the claimed mark no room for its word"},
        {R"({"shop": {"columns": 2.5}})", "progression_screens.json: shop.columns is not a whole number"},
        {R"({"shop": {"columns": 0}})", "progression_screens.json: shop.columns is 0, outside 1 to 12"},
        {R"({"shop": {"priceTextSize": 300}})", "progression_screens.json: shop.priceTextSize is 300, outside 28 to 200"},
        {R"({"shop": []})", "progression_screens.json: shop is not an object"},
    };
    TestSupport::TempFolder folder;
    // The expected messages begin with this file name, so the two change together.
    const auto file = folder.Path() / "progression_screens.json";
    for (const auto& [json, expected] : cases) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before Load reads it; opening the file again drops the previous case.
        std::ofstream(file) << json;
        std::string error;
        EXPECT_FALSE(ProgressionLayout::Load(file, error).has_value()) << json;
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
