// The help popup's pictures: the shipped file draws every page, and a bad piece is refused with its place.
#include <gtest/gtest.h>

#include <fstream>

#include "scenes/GameAssets.h"
#include "scenes/HelpPages.h"
#include "scenes/UiStyle.h"
#include "support/TestWorld.h"

using BrickVolley::HelpPages;
using BrickVolley::HelpPiece;

namespace {

TEST(HelpPages, TheShippedFileHoldsEveryPageWithItsPieces) {
    std::string error;
    // The 7 is the number of pages the loader insists on; a file with more or fewer is refused as
    // a whole.
    const auto pages = HelpPages::Load(BrickVolley::GameAssets::DefaultFolder() / "config" / "help_pages.json", 7, error);
    ASSERT_TRUE(pages.has_value()) << error;
    ASSERT_EQ(pages->pages.size(), 7u);
    for (const auto& page : pages->pages) EXPECT_FALSE(page.empty());
    // The first page: a block of 3 in the palette's primary colour over the aim dots and the cannon.
    const HelpPiece& block = pages->pages[0].front();
    EXPECT_EQ(block.kind, HelpPiece::Kind::Block);
    EXPECT_EQ(block.health, 3);
    // A colour given by name is only resolved against a palette, so the expected value is read
    // from the same palette object and not written out as numbers.
    const BrickVolley::UiPalette palette;
    EXPECT_EQ(block.colour.Of(palette), palette.primary);
    EXPECT_EQ(pages->pages[0].back().kind, HelpPiece::Kind::Cannon);
    // Finds the piece by its position, the sixteenth of the fifth page, so adding or moving pieces
    // before it in the shipped file changes what this line checks.
    EXPECT_EQ(pages->pages[4].at(15).colour.Of(palette), (Platform::Color{1, 0.3f, 0.43f, 0.18f})) << "a colour given as parts";
}

TEST(HelpPages, ABadPieceIsRefusedWithItsPlace) {
    // Each pair is a file's text and the complete message expected for it. Places count from 0, so
    // pages[0][1] is the second piece of the first page, and a value that is present but wrong is
    // quoted back in the message.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"pages": [[]]})", "help_pages.json: pages is not a list of 2 pages"},
        {R"({"pages": [[], 5]})", "help_pages.json: pages[1] is not a list of pieces"},
        {R"({"pages": [[{"draw": "star"}], []]})",
         "help_pages.json: pages[0][0].draw is missing or not block, icon, dots, cannon, line, label or band"},
        {R"({"pages": [[], [{"draw": "block", "at": [0, 0], "colour": "text"}]]})", "help_pages.json: pages[1][0].health is missing"},
        {R"({"pages": [[{"draw": "icon", "shape": "Moon", "at": [0, 0], "size": 30, "colour": "text"}], []]})",
         "help_pages.json: pages[0][0].shape is \"Moon\", not a sprite's name"},
        {R"({"pages": [[{"draw": "icon", "shape": "Ball", "at": [0, 5000], "size": 30, "colour": "text"}], []]})",
         "help_pages.json: pages[0][0].at is [0,5000], outside -1080 to 1080"},
        {R"({"pages": [[{"draw": "line", "y": 0}, {"draw": "dots", "from": [0, 0], "to": [1, 1], "count": 3, "colour": "sky"}], []]})",
         "help_pages.json: pages[0][1].colour is \"sky\", not a palette name, #RRGGBB or [r, g, b, a] from 0 to 1"},
        {R"({"pages": [[{"draw": "label", "text": "+1", "at": [0, 0], "size": [100, 60], "textSize": 12, "colour": "text"}], []]})",
         "help_pages.json: pages[0][0].textSize is 12, outside 28 to 200"},
        {R"({"pieces": {"lineSpan": [0.1, 2]}, "pages": [[], []]})", "help_pages.json: pieces.lineSpan is [0.1,2], outside 0 to 1"},
    };
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "help_pages.json";
    for (const auto& [json, expected] : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it. Opening it again for the next case empties the file first.
        std::ofstream(file) << json;
        // A fresh string for each case, so a message left over from the one before cannot satisfy
        // the comparison.
        std::string error;
        // Loaded for two pages, which is why the cases with a bad piece also carry a second, empty
        // page: the page count has to pass before the pieces are looked at.
        EXPECT_FALSE(HelpPages::Load(file, 2, error).has_value()) << json;
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
