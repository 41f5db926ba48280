// Checkpoints: progress and the preferences reach the disk at the end of the frame it was asked
// in; turn checkpoints at most once per interval, and the last one is never dropped.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/io/Prefs.h"
#include "support/TestWorld.h"

using namespace Packs::DataManager;
using BaseDataStorage::JsonDataStorage;

namespace {

struct CheckpointFixture : ::testing::Test {
    CheckpointFixture() {
        storage.fileName = "settings.json";
        level.sourceData.objTarget = &storage;
        level.SetName("level");
        auto& object = world.Create("data");
        object.SetActive(false);
        manager = &object.AddComponent<DataManager>();
        manager->dataSources.resize(1);
        manager->dataSources[0].objTarget = &storage;
        manager->turnCheckpointSeconds = 3;
        object.SetActive(true);
    }
    // The level as the file on disk holds it, as a fresh start would load it.
    int32_t OnDisk() {
        Platform::BackgroundWriter::Flush();
        JsonDataStorage fresh;
        fresh.fileName = "settings.json";
        return fresh.GetData<int32_t>("level", -1);
    }
    TestSupport::TestWorld world;
    JsonDataStorage storage;
    SavedDataIntObject level;
    DataManager* manager = nullptr;
};

TEST_F(CheckpointFixture, ARequestIsOnDiskAfterTheFrameItWasMadeIn) {
    level.SetValue(4);
    EXPECT_EQ(OnDisk(), -1) << "nothing is written on a mere write";
    DataManager::RequestCheckpoint();
    world.Step();
    EXPECT_EQ(OnDisk(), 4);
    // Records changed in place mark nothing; a checkpoint writes them anyway.
    level.SetValue(5);
    storage.SaveData(true);
    storage.Dict()->SetData("level", int32_t{6});
    DataManager::RequestCheckpoint();
    world.Step();
    EXPECT_EQ(OnDisk(), 6);
}

TEST_F(CheckpointFixture, TurnCheckpointsAreSpacedAndTheLastOneIsKept) {
    level.SetValue(1);
    DataManager::RequestTurnCheckpoint();
    world.Step();
    EXPECT_EQ(OnDisk(), 1);
    level.SetValue(2);
    DataManager::RequestTurnCheckpoint();
    world.Step();
    EXPECT_EQ(OnDisk(), 1) << "too soon after the last turn checkpoint";
    world.StepSeconds(1);
    EXPECT_EQ(OnDisk(), 1);
    world.StepSeconds(2.1f);
    EXPECT_EQ(OnDisk(), 2) << "the waiting request is saved once the interval is over";
    // A level result does not wait for the turn interval.
    level.SetValue(3);
    DataManager::RequestCheckpoint();
    world.Step();
    EXPECT_EQ(OnDisk(), 3);
}

TEST_F(CheckpointFixture, TheFrameOfARequestAlsoWritesThePreferences) {
    Platform::Prefs::Open(world.DataFolder());
    Platform::Prefs::SetInt("12/24/2026", 1);
    DataManager::RequestCheckpoint();
    world.Step();
    Platform::BackgroundWriter::Flush();
    Platform::Prefs::Close();  // no save of its own: a killed run
    Platform::Prefs::DeleteAll();
    Platform::Prefs::Open(world.DataFolder());
    EXPECT_EQ(Platform::Prefs::GetInt("12/24/2026"), 1);
    Platform::Prefs::Close();
    Platform::Prefs::DeleteAll();
}

}  // namespace
