// The running-game snapshot as a saved value: no game by default, round trip, clearing.
#include <gtest/gtest.h>

#include "data/JsonDataStorage.h"
#include "platform/core/Log.h"
#include "play/GameStageData.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents::GameStageDataObject;

// Passes one game snapshot through a JSON storage and checks what comes back. An untouched object
// first hands out its default with level index -1, then a filled record is set and saved. A second
// object with a second storage reads it again; the two sides share only the file name and the name
// SavedGameStage, so equal fields must have come through the file.
TEST(GameStageDataObject, DefaultsToNoGameRoundTripsAndClears) {
    TestSupport::TestWorld world;
    GameStageDataObject::RegisterSavedTypes();
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    storage.fileName = "stage.json";
    GameStageDataObject stage;
    stage.SetName("SavedGameStage");
    stage.sourceData.objTarget = &storage;
    stage.defaultValue = std::make_shared<GameStageData>();
    EXPECT_EQ(stage.Value()->levelIndex, -1);

    auto running = std::make_shared<GameStageData>();
    running->levelIndex = 3;
    running->mapData = {{0, 1, 1, 5}, {8, 14, 3, 1}};
    running->ballCountRemain = 12;
    running->bottomSpace = 4;
    running->score = 530;
    running->maxScore = 900;
    stage.SetValue(running);
    // The second storage has only the file to learn from, so the record must be written out before
    // that storage is read.
    storage.SaveData(true);

    Packs::DataManager::BaseDataStorage::JsonDataStorage reloaded;
    reloaded.fileName = "stage.json";
    GameStageDataObject again;
    again.SetName("SavedGameStage");
    again.sourceData.objTarget = &reloaded;
    const auto back = again.Value();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->levelIndex, 3);
    EXPECT_EQ(back->mapData, running->mapData);
    EXPECT_EQ(back->ballCountRemain, 12);
    EXPECT_EQ(back->bottomSpace, 4);
    EXPECT_EQ(back->score, 530);
    EXPECT_EQ(back->maxScore, 900);

    Platform::LogCapture capture;
    // This object was given no defaultValue, yet after the clear Value() must still return a
    // record with level -1 and an empty map, not null.
    again.ClearData();
    EXPECT_EQ(again.Value()->levelIndex, -1);
    EXPECT_TRUE(again.Value()->mapData.empty());
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Warning, "Clear Saved Data!"));
}
