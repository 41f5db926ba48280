// The level map text reader: layers, rows, kinds, numbers and the failure texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/MapReader.h"

using Tolvaris::GameComponents::MapStore::BlockData;
using Tolvaris::GameComponents::MapStore::MapReader;
using Tolvaris::GameComponents::MapStore::MapReadResult;

namespace {

// Puts a carriage return and line feed between lines and none after the last, so the text ends
// inside its last row. An empty string as the last line therefore makes the text end in a line
// break, which the empty-line cases rely on.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// A map text as the level files write it: a header, then the type and the health layer.
std::string MapText(const std::vector<std::string>& types, const std::vector<std::string>& healths) {
    std::vector<std::string> lines = {"[header]", "width=9", "[layer]", "type=Type", "data="};
    lines.insert(lines.end(), types.begin(), types.end());
    lines.insert(lines.end(), {"[layer]", "type=Health", "data="});
    lines.insert(lines.end(), healths.begin(), healths.end());
    return Join(lines);
}

std::vector<BlockData> BlocksOf(const std::string& text) {
    MapReadResult result = MapReader::Read(text);
    // A failed read is noted here with its reason and the test goes on; the empty list returned
    // then keeps Map() from being used on a result without a map.
    EXPECT_FALSE(result.Failed()) << result.Error();
    return result.HasMap() ? result.Map()->blockData : std::vector<BlockData>{};
}

std::string ErrorOf(const std::string& text) {
    const MapReadResult result = MapReader::Read(text);
    EXPECT_TRUE(result.Failed());
    EXPECT_FALSE(result.HasMap());
    return result.Error();
}

}  // namespace

TEST(MapReader, ExampleGivesItsBlocksInMapOrder) {
    const std::vector<BlockData> expected = {{0, 1, 1, 5}, {2, 1, 2, 7}, {1, 0, 3, 9}};
    EXPECT_EQ(BlocksOf(MapText({"1,0,2,", "0,3,0,"}, {"5,0,7,", "0,9,0,"})), expected);
    // The same rows without header and type lines give the same blocks: the first layer is taken
    // as the kinds and the second as the healths by their order alone. The end of the text closes
    // the second layer.
    EXPECT_EQ(BlocksOf("data=\r\n1,0,2,\r\n0,3,0,\r\n[layer]\r\ndata=\r\n5,0,7,\r\n0,9,0,"), expected);
}

TEST(MapReader, NeedsExactlyTwoLayers) {
    struct Case {
        const char* what;
        std::string text;
        int layers;
    };
    // A layer starts at a line that is exactly "data=" and ends at a "[layer]" line or at the end
    // of the text. Only a carriage return with a line feed ends a line, so with line feeds alone
    // the whole text is one line that does not equal the marker, and no layer is found.
    const std::vector<Case> cases = {
        {"empty text", "", 0},
        {"line feeds alone make one line", "data=\n1,\n[layer]\ndata=\n1,", 0},
        {"blank after the marker", "data= \r\n1,\r\n[layer]\r\ndata= \r\n1,", 0},
        {"marker is case-sensitive", "DATA=\r\n1,\r\n[layer]\r\nDATA=\r\n1,", 0},
        {"carriage return alone ends no line", "data=\r1,\r[layer]\rdata=\r1,", 0},
        {"one layer", "data=\r\n1,\r\n[layer]", 1},
        {"one layer left open", "data=\r\n1,", 1},
        {"an unclosed layer is dropped", "data=\r\n1,\r\ndata=\r\n1,\r\n[layer]", 1},
        {"three layers", "data=\r\n1,\r\n[layer]\r\ndata=\r\n1,\r\n[layer]\r\ndata=\r\n1,", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.text), "Data Format Wrong Because Group Data Count = " + std::to_string(c.layers))
            << c.what;
    }
}

TEST(MapReader, LayersNeedTheSameRowCount) {
    EXPECT_EQ(ErrorOf(MapText({"1,", "1,"}, {"1,"})),
              "Data Format Wrong Because LineType Count (2) != LineHealthCount (1)");
    EXPECT_EQ(ErrorOf(MapText({"1,"}, {"1,", "1,", "1,"})),
              "Data Format Wrong Because LineType Count (1) != LineHealthCount (3)");
}

TEST(MapReader, FirstLineIsTheTopRowAndColumnsCountFromTheLeft) {
    // With three rows the first line gets y = 2 and the last y = 0, while the list keeps the order
    // of the text. The healths differ, so a row paired with the wrong health row would show.
    const std::vector<BlockData> blocks =
        BlocksOf(MapText({"1,0,0,", "0,2,0,", "0,0,3,"}, {"10,0,0,", "0,20,0,", "0,0,30,"}));
    const std::vector<BlockData> expected = {{0, 2, 1, 10}, {1, 1, 2, 20}, {2, 0, 3, 30}};
    EXPECT_EQ(blocks, expected);
}

TEST(MapReader, KindZeroNeverYieldsABlock) {
    for (const char* health : {"0", "1", "7", "-3"}) {
        const std::string row = std::string("4,") + health + ",4,";
        const std::vector<BlockData> blocks = BlocksOf(MapText({"0,0,0,", "0,0,0,"}, {row, row}));
        EXPECT_TRUE(blocks.empty()) << "health " << health;
    }
    // Kind 5 stands between two zeros whose healths are 9, so a reader that counted blocks instead
    // of columns would give x = 0 or health 9 here.
    const std::vector<BlockData> blocks = BlocksOf(MapText({"0,5,0,"}, {"9,8,9,"}));
    ASSERT_EQ(blocks.size(), 1u);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(blocks[0], (BlockData{1, 0, 5, 8}));
}

TEST(MapReader, HealthRowMayBeLongerButNotShorter) {
    EXPECT_EQ(BlocksOf(MapText({"1,1,"}, {"2,3,4,5,"})), (std::vector<BlockData>{{0, 0, 1, 2}, {1, 0, 1, 3}}));
    EXPECT_EQ(ErrorOf(MapText({"1,1,1,"}, {"2,3,"})),
              "Data Format Wrong Because Health Line 10 Has 2 Numbers For 3 Types");
    EXPECT_EQ(ErrorOf(MapText({"1,", "0,1,"}, {"2,", "3,"})),
              "Data Format Wrong Because Health Line 12 Has 1 Numbers For 2 Types");
}

TEST(MapReader, EmptyLinesInsideALayerFail) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"empty type row", MapText({"1,", "", "1,"}, {"1,", "1,", "1,"}), "Data Format Wrong Because Line 7 Is Empty"},
        {"empty health row", MapText({"1,", "1,"}, {"", "1,"}), "Data Format Wrong Because Line 11 Is Empty"},
        {"line break after the last health row", MapText({"1,"}, {"1,"}) + "\r\n",
         "Data Format Wrong Because LineType Count (1) != LineHealthCount (2)"},
        {"line break after the last row of both", MapText({"1,", ""}, {"1,", ""}),
         "Data Format Wrong Because Line 7 Is Empty"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.what;
}

TEST(MapReader, ClosedHealthLayerMayBeFollowedByAnything) {
    EXPECT_EQ(BlocksOf(MapText({"1,"}, {"4,"}) + "\r\n[layer]\r\n\r\nnotes=after\r\n"),
              (std::vector<BlockData>{{0, 0, 1, 4}}));
}

TEST(MapReader, LinesOutsideLayersAreIgnored) {
    // "data =" with a blank is no marker, so the row "12,x," below it is not read; as a row it
    // would fail on the x. Lines between "[layer]" and the next "data=" are skipped too, even
    // empty ones.
    const std::string text = "[header]\r\nwidth=2\r\n\r\ndata =\r\n12,x,\r\ndata=\r\n1,\r\n[layer]\r\n"
                             "tilesets=none\r\n\r\ndata=\r\n6,";
    EXPECT_EQ(BlocksOf(text), (std::vector<BlockData>{{0, 0, 1, 6}}));
}

TEST(MapReader, NumbersAllowBlanksAndASign) {
    struct Case {
        const char* row;
        int value;
    };
    // The lowest int is written as a sum because 2147483648 does not fit an int, so a minus sign
    // before it would apply to a wider type.
    const std::vector<Case> cases = {
        {" 5 ,", 5}, {"\t7,", 7}, {"+8,", 8}, {"-2,", -2}, {" -12\t,", -12}, {"007,", 7},
        {"2147483647,", 2147483647}, {"-2147483648,", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        const std::vector<BlockData> blocks = BlocksOf(MapText({"1,"}, {c.row}));
        ASSERT_EQ(blocks.size(), 1u) << c.row;
        EXPECT_EQ(blocks[0].health, c.value) << c.row;
    }
}

TEST(MapReader, PiecesThatAreNotNumbersFail) {
    struct Case {
        const char* row;
        const char* piece;
    };
    // Each row follows "3," and loses its last character before it is split. So "," leaves the
    // pieces "3" and "", and "1,," leaves "3", "1" and "". The third piece there has no kind
    // beside it, yet it fails the read all the same.
    const std::vector<Case> cases = {
        {"a,", "a"}, {",", ""}, {"1,,", ""}, {"5x,", "5x"}, {"1 2,", "1 2"}, {"--5,", "--5"},
        {"+,", "+"}, {"0x10,", "0x10"}, {"1.5,", "1.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(MapText({"1,1,"}, {std::string("3,") + c.row})),
                  std::string("Data Format Wrong Because \"") + c.piece + "\" Is Not A Number (line 10)")
            << c.row;
    }
    EXPECT_EQ(ErrorOf(MapText({"1,"}, {"2147483648,"})),
              "Data Format Wrong Because \"2147483648\" Is Out Of The Number Range (line 10)");
    EXPECT_EQ(ErrorOf(MapText({"q,"}, {"1,"})), "Data Format Wrong Because \"q\" Is Not A Number (line 6)");
}

TEST(MapReader, HealthRowIsReadWholeEvenBeyondTheKinds) {
    EXPECT_EQ(ErrorOf(MapText({"1,"}, {"2,bad,"})), "Data Format Wrong Because \"bad\" Is Not A Number (line 10)");
}

TEST(MapReader, LastCharacterOfARowIsDroppedUnread) {
    EXPECT_EQ(BlocksOf(MapText({"1,1;"}, {"4,5!"})), (std::vector<BlockData>{{0, 0, 1, 4}, {1, 0, 1, 5}}));
    // Without a closing comma the last digit is what gets dropped, or the row ends in an empty piece.
    EXPECT_EQ(BlocksOf(MapText({"1,12"}, {"4,56"})), (std::vector<BlockData>{{0, 0, 1, 4}, {1, 0, 1, 5}}));
    // Dropping the last 1 leaves "1,1,", whose split ends in an empty piece, and that fails as a
    // number.
    EXPECT_EQ(ErrorOf(MapText({"1,1,1"}, {"4,5,6,"})), "Data Format Wrong Because \"\" Is Not A Number (line 6)");
}

TEST(MapReader, EmptyTypeLayerGivesAMapWithoutBlocks) {
    const MapReadResult result = MapReader::Read("data=\r\n[layer]\r\ndata=");
    ASSERT_TRUE(result.HasMap());
    EXPECT_FALSE(result.Failed());
    EXPECT_TRUE(result.Map()->blockData.empty());
}

namespace {

// rows lines of width numbers each, every cell `cell`.
std::vector<std::string> Grid(int width, int rows, const std::string& cell) {
    std::string line;
    for (int x = 0; x < width; ++x) line += cell + ",";
    return std::vector<std::string>(static_cast<size_t>(rows), line);
}

TEST(MapReader, TheGridIsLimitedTheSameWayAcrossAndDownEmptyCellsIncluded) {
    // Both limits still allow their own value: 9 columns and 20 rows read, 10 and 21 fail. Cells
    // of kind 0 give no block but count toward the width and height all the same.
    const Tolvaris::GameComponents::MapStore::MapLimits limits{.columns = 9, .rows = 20};
    struct Case {
        int width;
        int rows;
        std::string cell;
        std::string error;  // empty: the map reads
    };
    const Case cases[] = {
        {9, 20, "1", ""},
        {9, 20, "0", ""},
        {10, 1, "1", "Data Format Wrong Because Line 6 Has 10 Numbers, Wider Than 9 Columns"},
        {10, 1, "0", "Data Format Wrong Because Line 6 Has 10 Numbers, Wider Than 9 Columns"},
        {1, 21, "1", "Data Format Wrong Because The Layers Have 21 Rows, Taller Than 20 Rows"},
        {1, 21, "0", "Data Format Wrong Because The Layers Have 21 Rows, Taller Than 20 Rows"},
    };
    for (const Case& c : cases) {
        // Both layers get the same size, so it is the limit that fails and not a mismatch between
        // them.
        const std::string text = MapText(Grid(c.width, c.rows, c.cell), Grid(c.width, c.rows, "3"));
        const MapReadResult result = MapReader::Read(text, limits);
        EXPECT_EQ(result.Error(), c.error) << c.width << " x " << c.rows << " of " << c.cell;
        EXPECT_EQ(result.HasMap(), c.error.empty());
    }
    // A health row longer than the field is as wide as a type row would be.
    const MapReadResult longHealth = MapReader::Read(MapText(Grid(9, 1, "1"), Grid(10, 1, "3")), limits);
    EXPECT_EQ(longHealth.Error(), "Data Format Wrong Because Line 10 Has 10 Numbers, Wider Than 9 Columns");
}

TEST(MapReader, WithoutLimitsGivenAThousandEachWayReads) {
    EXPECT_TRUE(MapReader::Read(MapText(Grid(1000, 2, "0"), Grid(1000, 2, "3"))).HasMap());
    EXPECT_TRUE(MapReader::Read(MapText(Grid(1, 1000, "1"), Grid(1, 1000, "3"))).HasMap());
    EXPECT_EQ(MapReader::Read(MapText(Grid(1001, 1, "0"), Grid(1001, 1, "3"))).Error(),
              "Data Format Wrong Because Line 6 Has 1001 Numbers, Wider Than 1000 Columns");
    EXPECT_EQ(MapReader::Read(MapText(Grid(1, 1001, "0"), Grid(1, 1001, "3"))).Error(),
              "Data Format Wrong Because The Layers Have 1001 Rows, Taller Than 1000 Rows");
}

}  // namespace
