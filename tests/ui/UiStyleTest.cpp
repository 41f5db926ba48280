// The UI style file: the shipped one, and clear errors for bad values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "scenes/GameAssets.h"
#include "scenes/UiStyle.h"
#include "support/TestWorld.h"

using BrickVolley::UiStyle;

namespace UiStyleTests {

TEST(UiStyle, TheShippedFileLoadsWithTheLookOfTheDesign) {
    std::string error;
    const auto style = UiStyle::Load(BrickVolley::GameAssets::DefaultFolder() / "config" / "ui.json", error);
    ASSERT_TRUE(style.has_value()) << error;
    EXPECT_EQ(style->popupCornerRadius, 40);
    EXPECT_FLOAT_EQ(style->backdropAlpha, 0.6f);
    EXPECT_EQ(style->palette.primary, Platform::Color::FromHex("#4CC2FF"));
    EXPECT_EQ(style->palette.background, Platform::Color::FromHex("#10131F"));
    // The zoom has to start and end at a scale of 1, or a button would jump when pressed or stay
    // at another size afterwards.
    const Platform::AnimationCurve zoom = style->ZoomCurve();
    EXPECT_FLOAT_EQ(zoom.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(zoom.Evaluate(zoom.Duration()), 1);
}

// A style document and the message it must give, starting from the file's name.
struct BadCase {
    const char* json;
    const char* error;
};

TEST(UiStyle, BadValuesAreRefusedWithWhatIsWrong) {
    // The cases go from the shape of the whole document to single values. Each has one fault, so
    // the expected message leaves no doubt about its cause.
    const BadCase cases[] = {
        {"[1, 2]", "ui.json: not a JSON object"},
        {"{\"popup\": 3}", "ui.json: popup is not an object"},
        {"{\"popup\": {\"backdropAlpha\": 1.5}}", "ui.json: popup.backdropAlpha is 1.5, outside 0 to 1"},
        {"{\"popup\": {\"titleSize\": 20}}", "ui.json: popup.titleSize is 20, outside 28 to 200"},
        {"{\"popup\": {\"width\": \"wide\"}}", "ui.json: popup.width is not a number"},
        {"{\"palette\": {\"primary\": \"blue\"}}", "ui.json: palette.primary is not a colour (#RRGGBB or #RRGGBBAA)"},
        {"{\"toast\": {\"background\": \"#12345\"}}", "ui.json: toast.background is not a colour (#RRGGBB or #RRGGBBAA)"},
        {"{\"button\": {\"resetWhenPointerUp\": 1}}", "ui.json: button.resetWhenPointerUp is not true or false"},
        {"{\"button\": {\"zoomCurve\": [[0, 1]]}}", "ui.json: button.zoomCurve needs at least two [seconds, value] points"},
        {"{\"button\": {\"zoomCurve\": [[0, 1], [0, 2]]}}", "ui.json: button.zoomCurve times must start at 0 or later and rise"},
        {"{\"button\": {\"zoomCurve\": [[0, 1], [0.2, 0]]}}",
         "ui.json: button.zoomCurve values must be scale factors above 0, at most 4"},
        {"{\"button\": {\"zoomCurve\": [[0, 1], \"x\"]}}", "ui.json: button.zoomCurve has a point that is not [seconds, value]"},
        {"{\"toast\": {\"showTime\": 0}}", "ui.json: toast.showTime is 0, outside 0.1 to 60"},
    };
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "ui.json";
    for (const BadCase& c : cases) {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // Load reads it. Opening it again empties the file of the case before.
        std::ofstream(file) << c.json;
        std::string error;
        EXPECT_FALSE(UiStyle::Load(file, error).has_value()) << c.json;
        // The message may begin with the temporary folder's path, which differs between runs, so
        // the comparison starts at the file name. A message without that name would make substr
        // throw.
        EXPECT_EQ(error.substr(error.find("ui.json")), c.error) << c.json;
    }
}

TEST(UiStyle, AbsentValuesKeepTheirDefaultsAndAMissingFileIsReported) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "ui.json";
    // One value is given and the rest of the file is absent, even the other sections.
    std::ofstream(file) << "{\"toast\": {\"showTime\": 3}}";
    std::string error;
    const auto style = UiStyle::Load(file, error);
    ASSERT_TRUE(style.has_value()) << error;
    EXPECT_EQ(style->toastShowTime, 3);
    // Compared with a default-made UiStyle instead of a number, so the test still holds when the
    // default is changed.
    EXPECT_EQ(style->popupWidth, UiStyle{}.popupWidth);
    // A missing file is an error and does not fall back to the defaults, unlike a missing value.
    EXPECT_FALSE(UiStyle::Load(folder.Path() / "missing.json", error).has_value());
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace UiStyleTests
