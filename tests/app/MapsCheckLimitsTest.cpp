// maps check refuses maps the game cannot play: wider than the field, absurdly tall (counting
// cells without blocks too, the same way across and down), or with a block health outside the
// range its arithmetic handles.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "support/TestWorld.h"

namespace {

// width x rows cells of kind 1, or of kind 0 (no block) in the columns from emptyFrom on.
std::string MapText(int width, int rows, const std::string& health, int emptyFrom = INT_MAX) {
    std::string text = "[header]\r\nwidth=" + std::to_string(width) + "\r\nheight=" + std::to_string(rows) +
                       "\r\n[layer]\r\ntype=Type\r\ndata=\r\n";
    std::string kinds, healths;
    for (int x = 0; x < width; ++x) {
        kinds += x < emptyFrom ? "1," : "0,";
        healths += health + ",";
    }
    for (int r = 0; r < rows; ++r) text += kinds + "\r\n";
    text += "[layer]\r\ntype=Health\r\ndata=\r\n";
    for (int r = 0; r < rows; ++r) text += healths + (r + 1 < rows ? "\r\n" : "");
    return text;
}

TEST(MapsCheck, MapsThatDoNotFitTheGameAreErrors) {
    TestSupport::TempFolder folder;
    struct Case {
        std::string name;
        std::string text;
        std::string message;  // empty: the map is fine
    };
    const Case cases[] = {
        {"fits.txt", MapText(9, 3, "5"), ""},
        {"int_min.txt", MapText(9, 1, "-2147483648"), "block health -2147483648 at column 1, row 1 is outside 0..1000000"},
        {"huge.txt", MapText(9, 1, "2147483647"), "block health 2147483647 at column 1, row 1 is outside 0..1000000"},
        {"wide.txt", MapText(10, 1, "3"), "Data Format Wrong Because Line 7 Has 10 Numbers, Wider Than 9 Columns"},
        {"tall.txt", MapText(1, 1001, "3"), "Data Format Wrong Because The Layers Have 1001 Rows, Taller Than 1000 Rows"},
        // Cells without a block count too, across as down.
        {"wide_empty.txt", MapText(12, 1, "3", 9), "Data Format Wrong Because Line 7 Has 12 Numbers, Wider Than 9 Columns"},
        {"tall_empty.txt", MapText(9, 1500, "3", 0), "Data Format Wrong Because The Layers Have 1500 Rows, Taller Than 1000 Rows"},
        {"tallest.txt", MapText(9, 1000, "3"), ""},
    };
    for (const Case& c : cases) {
        const auto file = folder.Path() / c.name;
        std::ofstream(file, std::ios::binary) << c.text;
        std::string output;
        const int status = TestSupport::RunBrickVolley("maps check " + file.string(), &output);
        if (c.message.empty()) {
            EXPECT_EQ(status, 0) << output;
            EXPECT_NE(output.find(": ok ("), std::string::npos) << output;
        } else {
            EXPECT_EQ(status, 1) << c.name;
            EXPECT_EQ(output, file.string() + ": " + c.message + "\n");
        }
    }
}

}  // namespace
