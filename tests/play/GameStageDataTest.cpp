// The running-game snapshot as a saved value: no game by default, round trip with its undo
// position and its tripled next shot, clearing, an older save without the tripling.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <tuple>

#include "data/BinaryDataStorage.h"
#include "data/JsonDataStorage.h"
#include "platform/core/Log.h"
#include "play/GameStageData.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents::GameStageDataObject;

TEST(GameStageDataObject, DefaultsToNoGameRoundTripsAndClears) {
    TestSupport::TestWorld world;
    GameStageDataObject::RegisterSavedTypes();
    // The object refers to its storage by address, so the storage is declared first and outlives
    // it.
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    storage.fileName = "stage.json";
    GameStageDataObject stage;
    stage.SetName("SavedGameStage");
    stage.sourceData.objTarget = &storage;
    // With nothing saved yet, Value falls back to this default, whose levelIndex of -1 stands for
    // no running game.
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
    // The file has to be written before the second storage reads it; setting the value alone is
    // not relied on for that.
    storage.SaveData(true);

    // A second storage under the same file name shares no memory with the first, so what it
    // returns must have come from the file.
    Packs::DataManager::BaseDataStorage::JsonDataStorage reloaded;
    reloaded.fileName = "stage.json";
    GameStageDataObject again;
    again.SetName("SavedGameStage");
    again.sourceData.objTarget = &reloaded;
    const auto back = again.Value();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->levelIndex, 3);
    // Compares the contents of the nested lists, so rows, their order and their lengths all have
    // to survive.
    EXPECT_EQ(back->mapData, running->mapData);
    EXPECT_EQ(back->ballCountRemain, 12);
    EXPECT_EQ(back->bottomSpace, 4);
    EXPECT_EQ(back->score, 530);
    EXPECT_EQ(back->maxScore, 900);

    Platform::LogCapture capture;
    again.ClearData();
    // This object was never given a defaultValue, and after clearing it still has to answer with a
    // game of level -1 and not with null.
    EXPECT_EQ(again.Value()->levelIndex, -1);
    EXPECT_TRUE(again.Value()->mapData.empty());
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Warning, "Clear Saved Data!"));
}

namespace {

// Saves through one storage and reads through another of the same type, so only the file connects
// them. The caller must have a world and the saved types registered, and each call needs its own
// file name to avoid reading another's data. The returned pointer shares ownership, so it outlives
// the local objects.
template <class Storage>
std::shared_ptr<GameStageData> RoundTrip(const std::shared_ptr<GameStageData>& running, const std::string& file) {
    Storage storage;
    storage.fileName = file;
    GameStageDataObject stage;
    stage.SetName("SavedGameStage");
    stage.sourceData.objTarget = &storage;
    stage.defaultValue = std::make_shared<GameStageData>();
    stage.SetValue(running);
    storage.SaveData(true);

    Storage reloaded;
    reloaded.fileName = file;
    GameStageDataObject again;
    again.SetName("SavedGameStage");
    again.sourceData.objTarget = &reloaded;
    return again.Value();
}

}  // namespace

TEST(GameStageDataObject, TheUndoPositionIsSavedWithTheRunningGameInEitherFormat) {
    TestSupport::TestWorld world;
    GameStageDataObject::RegisterSavedTypes();
    // The undo position differs from the running game in map, balls, space and score, so a load
    // that mixed up the two levels would be noticed.
    auto before = std::make_shared<GameStageData>();
    before->levelIndex = 3;
    before->mapData = {{0, 2, 1, 7}, {8, 15, 3, 1}};
    before->ballCountRemain = 11;
    before->bottomSpace = 5;
    before->score = 400;
    before->maxScore = 900;
    auto running = std::make_shared<GameStageData>(*before);
    running->mapData = {{0, 1, 1, 5}};
    running->ballCountRemain = 12;
    running->bottomSpace = 4;
    running->score = 530;
    // Set after the copy was taken, so before has no undo position of its own and the chain is one
    // step deep without a loop.
    running->timeBackStage = before;
    running->enableTripleBall = true;
    // The copy shares the undo position with running; the reset drops only the copy's pointer and
    // running keeps its own.
    auto withoutUndo = std::make_shared<GameStageData>(*running);
    withoutUndo->timeBackStage.reset();

    using Packs::DataManager::BaseDataStorage::BinaryDataStorage;
    using Packs::DataManager::BaseDataStorage::JsonDataStorage;
    // All four round trips run while this list is built, before the first check, and each writes
    // to a file of its own.
    for (const auto& [name, back, plain] :
         {std::tuple{"binary", RoundTrip<BinaryDataStorage>(running, "stage.dat"), RoundTrip<BinaryDataStorage>(withoutUndo, "plain.dat")},
          std::tuple{"json", RoundTrip<JsonDataStorage>(running, "stage.json"), RoundTrip<JsonDataStorage>(withoutUndo, "plain.json")}}) {
        SCOPED_TRACE(name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->mapData, running->mapData);
        EXPECT_EQ(back->ballCountRemain, 12);
        EXPECT_TRUE(back->enableTripleBall) << "the next shot is tripled";
        ASSERT_NE(back->timeBackStage, nullptr);
        const GameStageData& undo = *back->timeBackStage;
        EXPECT_EQ(undo.levelIndex, 3);
        EXPECT_EQ(undo.mapData, before->mapData);
        EXPECT_EQ(undo.ballCountRemain, 11);
        EXPECT_EQ(undo.bottomSpace, 5);
        EXPECT_EQ(undo.score, 400);
        EXPECT_EQ(undo.maxScore, 900);
        EXPECT_EQ(undo.timeBackStage, nullptr);
        // The outer flag is true and the inner one false, so a loader that applied one flag to
        // both levels fails one of the two checks.
        EXPECT_FALSE(undo.enableTripleBall) << "the shot before was not";
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->score, 530);
        EXPECT_EQ(plain->timeBackStage, nullptr) << "a game saved with nothing to take back";
    }
}

namespace {

// Takes every member of that name out of a JSON tree, as a file of a build before it reads.
void EraseMember(nlohmann::json& node, const std::string& name) {
    // Erasing by key throws on anything but an object, hence the check; a key that is absent is
    // simply ignored.
    if (node.is_object()) node.erase(name);
    // Only arrays and objects are entered. Looping over a plain number or string would yield that
    // same value once, and the recursion would never end.
    if (node.is_structured())
        for (nlohmann::json& child : node) EraseMember(child, name);
}

}  // namespace

TEST(GameStageDataObject, AJsonSaveFromBeforeTheTriplingWasKeptResumesUntripled) {
    TestSupport::TestWorld world;
    GameStageDataObject::RegisterSavedTypes();
    auto running = std::make_shared<GameStageData>();
    running->levelIndex = 2;
    running->mapData = {{3, 4, 1, 9}};
    running->ballCountRemain = 7;
    running->enableTripleBall = true;
    // The copy carries the tripling as well, so a false on both levels after loading can only come
    // from the member missing in the file.
    running->timeBackStage = std::make_shared<GameStageData>(*running);
    running->timeBackStage->timeBackStage.reset();
    {
        Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
        storage.fileName = "old.json";
        GameStageDataObject stage;
        stage.SetName("SavedGameStage");
        stage.sourceData.objTarget = &storage;
        stage.SetValue(running);
        storage.SaveData(true);
        const auto path = storage.DataPath();
        // The temporary stream closes at the end of this statement, so the file is no longer open
        // for reading when it is rewritten below.
        nlohmann::json file = nlohmann::json::parse(std::ifstream(path));
        // Makes sure the name really is in the file; otherwise nothing would be erased and the
        // test would pass without an old save.
        ASSERT_NE(file.dump().find("enableTripleBall"), std::string::npos);
        EraseMember(file, "enableTripleBall");
        // The old content is cut off first, as the new text is shorter. The temporary stream is
        // flushed and closed at the end of the statement, so the next storage finds a complete
        // file.
        std::ofstream(path, std::ios::trunc) << file.dump();
    }
    Packs::DataManager::BaseDataStorage::JsonDataStorage reloaded;
    reloaded.fileName = "old.json";
    GameStageDataObject again;
    again.SetName("SavedGameStage");
    again.sourceData.objTarget = &reloaded;
    const auto back = again.Value();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->levelIndex, 2);
    EXPECT_EQ(back->ballCountRemain, 7);
    // A missing member has to read as false and leave the rest of the game intact, in the running
    // game and in its undo position alike.
    EXPECT_FALSE(back->enableTripleBall);
    ASSERT_NE(back->timeBackStage, nullptr);
    EXPECT_FALSE(back->timeBackStage->enableTripleBall);
}
