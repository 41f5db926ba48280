// The menu's layout file: the shipped one loads as designed, and bad values are refused with what is wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/GameAssets.h"
#include "scenes/MenuLayout.h"
#include "support/TestWorld.h"

using BrickVolley::MenuLayout;

namespace {

TEST(MenuLayout, TheShippedFileLoadsWithTheLookOfTheDesign) {
    std::string error;
    // A failed load leaves its reason in error, which the check after it prints.
    const auto layout = MenuLayout::Load(BrickVolley::GameAssets::DefaultFolder() / "config" / "menu.json", error);
    ASSERT_TRUE(layout.has_value()) << error;
    EXPECT_EQ(layout->topBar.height, 160);
    EXPECT_EQ(layout->modeRow.y, 240);
    EXPECT_EQ(layout->modeRow.width, 920);
    EXPECT_EQ(layout->buttonRow.slotWidth, 188);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(layout->rewardBar.size, (Platform::Vector2{900, 120}));
    // A floor and not a fixed size: 28 is the least the loader accepts for this text.
    EXPECT_GE(layout->modeRow.bestTextSize, 28);
    EXPECT_EQ(layout->helpPopup.contentHeight, 600);
    EXPECT_EQ(layout->settingsPopup.rowGap, 16);
    EXPECT_EQ(layout->dailyPopup.amountTextSize, 80);
}

TEST(MenuLayout, BadValuesAreRefusedWithWhatIsWrong) {
    // Each file holds one bad value, so the message can be pinned to it. A point is refused when
    // either part is out of range: in [200, 10], 200 lies within 28 to 1080 and 10 does not. The
    // buttonSize case gives no slot, so the size is measured against the default one.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"modeRow": {"y": "high"}})", "menu.json: modeRow.y is not a number"},
        {R"({"modeRow": {"bestTextSize": 20}})", "menu.json: modeRow.bestTextSize is 20, outside 28 to 200"},
        {R"({"modeRow": {"width": 2000}})", "menu.json: modeRow.width is 2000, outside 200 to 1080"},
        {R"({"topBar": {"titleSize": [600]}})", "menu.json: topBar.titleSize is not an [x, y] point"},
        {R"({"rewardBar": 3})", "menu.json: rewardBar is not an object"},
        {R"({"playButton": {"width": 50}})", "menu.json: playButton.width is 50, outside 200 to 1080"},
        {R"({"buttonRow": {"buttonSize": 200}})", "menu.json: buttonRow.buttonSize must fit in its slot (slotWidth and height)"},
        {R"({"levelList": {"cornerRadius": -4}})", "menu.json: levelList.cornerRadius is -4, outside 0 to 200"},
        {R"({"helpPopup": {"textSize": 12}})", "menu.json: helpPopup.textSize is 12, outside 28 to 200"},
        {R"({"helpPopup": {"pageNumberSize": [200, 10]}})", "menu.json: helpPopup.pageNumberSize is [200,10], outside 28 to 1080"},
        {R"({"settingsPopup": {"rowGap": -1}})", "menu.json: settingsPopup.rowGap is -1, outside 0 to 200"},
        {R"({"dailyPopup": {"amountTextSize": "big"}})", "menu.json: dailyPopup.amountTextSize is not a number"},
    };
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "menu.json";
    for (const auto& [json, expected] : cases) {
        // The unnamed stream is closed at the end of the statement, so the text is written out
        // before Load reads it, and opening the file again clears the text of the case before.
        std::ofstream(file) << json;
        std::string error;
        EXPECT_FALSE(MenuLayout::Load(file, error).has_value()) << json;
        EXPECT_EQ(error, expected);
    }
}

TEST(MenuLayout, AbsentValuesKeepTheirDefaults) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "menu.json";
    std::ofstream(file) << R"({"modeRow": {"gap": 20}})";
    std::string error;
    const auto layout = MenuLayout::Load(file, error);
    ASSERT_TRUE(layout.has_value()) << error;
    EXPECT_EQ(layout->modeRow.gap, 20);
    // The expected values come from a default MenuLayout, so the test still holds when a default
    // changes. Here y is absent from an object that is given, while buttonRow is absent
    // altogether.
    EXPECT_EQ(layout->modeRow.y, MenuLayout{}.modeRow.y);
    EXPECT_EQ(layout->buttonRow.height, MenuLayout{}.buttonRow.height);
}

}  // namespace
