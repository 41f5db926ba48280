// The play screens' layout file: the shipped one loads as designed, and bad values are refused with what is wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/GameAssets.h"
#include "scenes/ScreenLayout.h"
#include "support/TestWorld.h"

using BrickVolley::ScreenLayout;

namespace {

// Pins numbers of the shipped screens.json, so a deliberate change of the design has to be made in
// that file and here.
TEST(ScreenLayout, TheShippedFileLoadsWithTheLookOfTheDesign) {
    std::string error;
    const auto layout = ScreenLayout::Load(BrickVolley::GameAssets::DefaultFolder() / "config" / "screens.json", error);
    // Stops the test on a refused file, since the lines below dereference the optional; the
    // loader's reason becomes the failure message.
    ASSERT_TRUE(layout.has_value()) << error;
    EXPECT_EQ(layout->topBar.height, 160);
    EXPECT_EQ(layout->bottomBar.height, 200);
    EXPECT_EQ(layout->winsBetweenReports, 5);
    EXPECT_EQ(layout->popups.fireworks.size(), 7u);
    // Only a floor is checked here: 28 is also the lower limit that the loader names for title and
    // banner text in the cases below.
    EXPECT_GE(layout->bottomBar.hintTextSize, 28);
}

// Each case pairs a file with the complete message expected for it. The comparison is exact, so
// rewording an error in the loader breaks the matching case.
TEST(ScreenLayout, BadValuesAreRefusedWithWhatIsWrong) {
    // A case sets only the value under test and leaves the rest at its defaults. This matters for
    // the two paidActions cases, which check how values fit together: the pad width of 88 results
    // from the given button size and the default geometry, so changing those defaults can change
    // the expected text.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"topBar": {"height": "tall"}})", "screens.json: topBar.height is not a number"},
        {R"({"topBar": {"titleTextSize": 12}})", "screens.json: topBar.titleTextSize is 12, outside 28 to 200"},
        {R"({"topBar": {"titleSize": [520]}})", "screens.json: topBar.titleSize is not an [x, y] point"},
        {R"({"bottomBar": {"padHeight": 5000}})", "screens.json: bottomBar.padHeight is 5000, outside 40 to 400"},
        {R"({"banners": {"seconds": 0.2}})", "screens.json: banners.seconds is 0.2, outside 0.6 to 10"},
        {R"({"banners": {"minTextSize": 20}})", "screens.json: banners.minTextSize is 20, outside 28 to 300"},
        {R"({"playArea": {"maxWidth": 100}})", "screens.json: playArea.maxWidth is 100, outside 600 to 4000"},
        {R"({"popups": {"fireworks": []}})", "screens.json: popups.fireworks needs at least one [x, y] point"},
        {R"({"popups": {"fireworks": [[0, 5000]]}})", "screens.json: popups.fireworks has [0,5000], outside -960 to 960"},
        {R"({"winCount": {"reportEvery": 2.5}})", "screens.json: winCount.reportEvery is not a whole number"},
        {R"({"winCount": {"reportEvery": -1}})", "screens.json: winCount.reportEvery is -1, outside 0 to 1000"},
        {R"({"popups": 3})", "screens.json: popups is not an object"},
        {R"({"paidActions": {"buttonSize": [300, 112]}})", "screens.json: paidActions leave the pad 88 wide, under 320"},
        {R"({"paidActions": {"y": 140}})", "screens.json: paidActions buttons at y 140 leave the bottom bar or cover its hint"},
    };
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "screens.json";
    // The same file is rewritten for each case; opening it truncates it, so nothing of a longer
    // earlier text remains behind a shorter one.
    for (const auto& [json, expected] : cases) {
        std::ofstream(file) << json;
        // Declared inside the loop so that a message from the previous case cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(ScreenLayout::Load(file, error).has_value()) << json;
        EXPECT_EQ(error, expected);
    }
}

TEST(ScreenLayout, AbsentValuesKeepTheirDefaults) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "screens.json";
    std::ofstream(file) << R"({"winCount": {"reportEvery": 3}})";
    std::string error;
    const auto layout = ScreenLayout::Load(file, error);
    ASSERT_TRUE(layout.has_value()) << error;
    EXPECT_EQ(layout->winsBetweenReports, 3);
    // Compared with a default-constructed layout instead of a literal, so the test still holds
    // when the default height is changed.
    EXPECT_EQ(layout->topBar.height, ScreenLayout{}.topBar.height);
}

}  // namespace
