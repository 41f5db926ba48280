// The map store's four diagnostic commands and their log texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/MapStoreEditor.h"
#include "platform/core/Log.h"

using Tolvaris::GameComponents::MapStore::MapStore;
using Tolvaris::GameComponents::MapStore::MapStoreEditor;
using Platform::TextAsset;

namespace {

// Runs the diagnostic commands of a map store editor against small hand-written maps and compares
// the Info lines they log, character by character. Map joins a grid of types and a grid of healths
// into one map text, the fixture hands three such maps to a store and the store to the editor, and
// InfoTexts picks the Info lines out of a capture. A capture has to exist before the command runs.
// A command's result tests false when it succeeded and otherwise equals the error text.
std::unique_ptr<TextAsset> Map(const std::string& name, const std::string& types, const std::string& healths) {
    return std::make_unique<TextAsset>(name, "data=\r\n" + types + "\r\n[layer]\r\ndata=\r\n" + healths);
}

std::vector<std::string> InfoTexts(const Platform::LogCapture& log) {
    std::vector<std::string> texts;
    for (const Platform::LogLine& line : log.Lines()) {
        if (line.level == Platform::LogLevel::Info) texts.push_back(line.text);
    }
    return texts;
}

// Three maps: kinds 2 and 1 in map 0, kind 3 first in map 1, an empty map 2.
class MapStoreEditorFixture : public ::testing::Test {
protected:
    // The maps are changed through the fixture's own vector in a later test, so the store has to
    // see the assets themselves and not a copy of their text.
    MapStoreEditorFixture() {
        maps.push_back(Map("a", "2,0,1,\r\n1,0,0,", "5,0,12,\r\n4,0,0,"));
        maps.push_back(Map("b", "3,1,", "1,8,"));
        maps.push_back(Map("c", "0,0,", "9,9,"));
        store.SetMapFiles(maps);
        editor.mapStore = &store;
    }

    std::vector<std::unique_ptr<TextAsset>> maps;
    MapStore store;
    MapStoreEditor editor;
};

}  // namespace

// The top text row has the highest y: "2,0,1," is row 1 and "1,0,0," row 0. Cells of type 0 log
// nothing.
TEST_F(MapStoreEditorFixture, TestLogsEachBlockOfMapZero) {
    Platform::LogCapture log;
    EXPECT_FALSE(editor.Test());
    EXPECT_EQ(InfoTexts(log), (std::vector<std::string>{"(0, 1), Type:2, Health:5", "(2, 1), Type:1, Health:12",
                                                        "(0, 0), Type:1, Health:4"}));
}

// Map 0 gives 5+12+4=21 and map 1 gives 1+8=9. Map 2 has healths 9 and 9 but types 0, so they do
// not count.
TEST_F(MapStoreEditorFixture, LogTotalHealthSumsEachMapInOneLine) {
    Platform::LogCapture log;
    EXPECT_FALSE(editor.LogTotalHealth());
    EXPECT_EQ(InfoTexts(log), (std::vector<std::string>{"0=>21 \n1=>9 \n2=>0 \n"}));
}

TEST_F(MapStoreEditorFixture, LogMaxHealthBallFindsTheLargestHealth) {
    Platform::LogCapture log;
    EXPECT_FALSE(editor.LogMaxHealthBall());
    EXPECT_EQ(InfoTexts(log), (std::vector<std::string>{"Max Health: 12"}));
}

TEST_F(MapStoreEditorFixture, LogAllBlockTypeListsKindsAscendingWithTheirFirstMap) {
    Platform::LogCapture log;
    EXPECT_FALSE(editor.LogAllBlockType());
    EXPECT_EQ(InfoTexts(log), (std::vector<std::string>{"Total: 3 \n1 (from 0)\n2 (from 0)\n3 (from 1)\n"}));
}

// The test map replaces the content at each index but not the count, so its health of 30 appears
// three times.
TEST_F(MapStoreEditorFixture, TestMapAppliesToEveryCommand) {
    const auto testMap = Map("t", "7,", "30,");
    store.testMapFile = testMap.get();
    Platform::LogCapture log;
    EXPECT_FALSE(editor.Test());
    EXPECT_FALSE(editor.LogTotalHealth());
    EXPECT_FALSE(editor.LogAllBlockType());
    EXPECT_EQ(InfoTexts(log), (std::vector<std::string>{"(0, 0), Type:7, Health:30", "0=>30 \n1=>30 \n2=>30 \n",
                                                        "Total: 1 \n7 (from 0)\n"}));
}

// The text's fifth line, "1,", has one health for two types. Test still succeeds because it reads
// just map 0, and its three blocks are the three Info lines; the failing commands log an error and
// no partial result.
TEST_F(MapStoreEditorFixture, MalformedMapStopsTheCommand) {
    maps[1]->SetText("data=\r\n3,1,\r\n[layer]\r\ndata=\r\n1,");
    const std::string error = "Data Format Wrong Because Health Line 5 Has 1 Numbers For 2 Types";
    Platform::LogCapture log;
    EXPECT_EQ(editor.LogTotalHealth(), error);
    EXPECT_EQ(editor.LogMaxHealthBall(), error);
    EXPECT_EQ(editor.LogAllBlockType(), error);
    EXPECT_FALSE(editor.Test());  // map 0 is whole
    EXPECT_EQ(InfoTexts(log).size(), 3u);
    EXPECT_EQ(log.Count(error), 3u);
}

// Test logs no line at all here, while the health total logs one empty text, which is why three
// entries come from four commands.
TEST(MapStoreEditor, StoreWithoutMapsLogsEmptyResults) {
    MapStore store;
    MapStoreEditor editor;
    editor.mapStore = &store;
    Platform::LogCapture log;
    EXPECT_FALSE(editor.Test());
    EXPECT_FALSE(editor.LogTotalHealth());
    EXPECT_FALSE(editor.LogMaxHealthBall());
    EXPECT_FALSE(editor.LogAllBlockType());
    EXPECT_EQ(InfoTexts(log), (std::vector<std::string>{"", "Max Health: 0", "Total: 0 \n"}));
}

TEST(MapStoreEditor, WithoutAStoreEveryCommandFails) {
    MapStoreEditor editor;
    Platform::LogCapture log;
    EXPECT_EQ(editor.Test(), "MapStoreEditor Has No MapStore");
    EXPECT_EQ(editor.LogAllBlockType(), "MapStoreEditor Has No MapStore");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "MapStoreEditor Has No MapStore"));
}
