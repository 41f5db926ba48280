// The binary data file: every kind round-trips, foreign streams read, damage never loses data.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "data/BinaryDataStorage.h"
#include "data/DataFileDump.h"
#include "data/SerializedColor.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "play/GameStageData.h"
#include "progression/MapResultSavedObject.h"
#include "support/TestWorld.h"

using namespace Packs::DataManager;
using BaseDataStorage::BinaryDataStorage;
using Tolvaris::GameComponents::GameStageDataObject::GameStageData;
using Tolvaris::GameComponents::MapResultSavedObject::AllLevelResultData;
using Tolvaris::GameComponents::MapResultSavedObject::LevelResult;

namespace {

// Saves entries of many kinds through a binary storage and reads them back through a second
// storage on the same file, so the values must come from disk. The fixture registers the record
// types before any save or load, and a test then fills, saves and reloads. The damage tests
// overwrite the data file or its backup between those steps and check which of the two supplied
// the values. The last test reads the same file as a plain dump.
struct BinaryFixture : ::testing::Test {
    BinaryFixture() {
        SavedRecordTypes::Register<SerializedColor>();
        Tolvaris::GameComponents::MapResultSavedObject::MapResultSavedObject::RegisterSavedTypes();
        Tolvaris::GameComponents::GameStageDataObject::GameStageDataObject::RegisterSavedTypes();
        SavedRecordTypes::RegisterWithList<LevelResult>();
        storage.fileName = "brickvolley.dat";
    }
    std::unique_ptr<BinaryDataStorage> Reloaded() const {
        auto again = std::make_unique<BinaryDataStorage>();
        again->fileName = "brickvolley.dat";
        return again;
    }
    // Declared before the storage, so it is built earlier and destroyed later than the storage
    // that keeps its file in this world's data folder.
    TestSupport::TestWorld world;
    BinaryDataStorage storage;
};

// The explicit int32_t and the casts to a SavedRecord pointer fix the kind under which a value is
// stored, which matters because reading does not convert between kinds. No entry here is called
// "level", so tests can use that key as their own marker.
void FillEveryKind(AbstractDataStorage& storage) {
    storage.SetData("b", true);
    storage.SetData("i", int32_t{-123456});
    storage.SetData("f", 0.1f);
    storage.SetData("d", 1.0 / 3.0);
    storage.SetData("s", std::string("Brick \"Volley\" ü"));
    storage.SetData("null", std::monostate{});
    storage.SetData("color", std::shared_ptr<SavedRecord>(std::make_shared<SerializedColor>(Platform::Color(0.25f, 0.5f, 1, 1))));
    auto results = std::make_shared<AllLevelResultData>();
    // The last number of a result is its level index and the middle one its score, so the second
    // entry is level 2 with score 90.
    results->data = {{3, 530, 0}, {1, 90, 2}};
    storage.SetData("level_results", std::shared_ptr<SavedRecord>(results));
    auto stage = std::make_shared<GameStageData>();
    stage->levelIndex = 4;
    stage->mapData = {{1, 2, 1, 7}, {8, 20, 3, 1}};
    stage->ballCountRemain = 9;
    stage->score = 300;
    storage.SetData("saved_game_stage", std::shared_ptr<SavedRecord>(stage));
    auto days = std::make_shared<SavedStringSet>();
    days->values = {"12/22/2026", "12/23/2026"};
    storage.SetData("paid_days", std::shared_ptr<SavedRecord>(days));
    auto list = std::make_shared<SavedList<LevelResult>>();
    list->items = {{1, 2, 3}};
    storage.SetData("list", std::shared_ptr<SavedRecord>(list));
    // A list without items must come back as an empty list and not as a missing entry.
    auto empty = std::make_shared<SavedList<LevelResult>>();
    storage.SetData("empty_list", std::shared_ptr<SavedRecord>(empty));
}

TEST_F(BinaryFixture, EveryKindRoundTripsWithItsKind) {
    FillEveryKind(storage);
    storage.SaveData(true);
    auto again = Reloaded();
    EXPECT_EQ(again->GetData<bool>("b", false), true);
    EXPECT_EQ(again->GetData<int32_t>("i", 0), -123456);
    EXPECT_EQ(again->GetData<float>("f", 0), 0.1f);
    EXPECT_EQ(again->GetData<double>("d", 0), 1.0 / 3.0);
    EXPECT_EQ(again->GetData<std::string>("s", ""), "Brick \"Volley\" ü");
    // A stored null counts as present: it reads as an empty string, and the default "x" is not
    // used.
    EXPECT_EQ(again->GetData<std::string>("null", "x"), "");
    EXPECT_EQ(again->GetData<std::shared_ptr<SerializedColor>>("color", nullptr)->g, 0.5f);
    const auto results = again->GetData<std::shared_ptr<AllLevelResultData>>("level_results", nullptr);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->data.size(), 2u);
    EXPECT_EQ(results->data[1].levelIndex, 2);
    EXPECT_EQ(results->data[0].score, 530);
    const auto stage = again->GetData<std::shared_ptr<GameStageData>>("saved_game_stage", nullptr);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->mapData, (std::vector<Tolvaris::GameComponents::MapStore::BlockData>{{1, 2, 1, 7}, {8, 20, 3, 1}}));
    EXPECT_EQ(stage->ballCountRemain, 9);
    EXPECT_EQ(again->GetData<std::shared_ptr<SavedStringSet>>("paid_days", nullptr)->values.size(), 2u);
    EXPECT_EQ(again->GetData<std::shared_ptr<SavedList<LevelResult>>>("list", nullptr)->items.at(0).levelIndex, 3);
    EXPECT_TRUE(again->GetData<std::shared_ptr<SavedList<LevelResult>>>("empty_list", nullptr)->items.empty());
    // Ints stay ints: no conversion on reading.
    Platform::LogCapture capture;
    // The caller gets its default of 2.5, not -123456 as a float, and the log names both kinds by
    // their .NET names.
    EXPECT_EQ(again->GetData<float>("i", 2.5f), 2.5f);
    EXPECT_TRUE(capture.Contains("Type mismatch: 'i' holds Int32, read as Single"));
}

TEST_F(BinaryFixture, StrayBytesAfterTheEndRecordAreIgnored) {
    storage.SetData("level", int32_t{5});
    // After this save 300 bytes are appended to the finished file. The reader has to stop at the
    // end record, since reading on would fail on bytes that form no record.
    storage.SaveData(true);
    { std::ofstream(storage.DataPath(), std::ios::app | std::ios::binary) << std::string(300, '\x07'); }
    EXPECT_EQ(Reloaded()->GetData<int32_t>("level", 0), 5);
}

// The backup holds level 1 and the data file level 2, so the number that comes back tells which
// file was read, and -1 would mean neither.
TEST_F(BinaryFixture, TruncationsLoadTheBackupAndRandomDamageNeverCrashesNorTouchesTheBackup) {
    storage.SetData("level", int32_t{1});
    storage.SaveData(true);
    storage.SetData("level", int32_t{2});
    FillEveryKind(storage);
    storage.SaveData(true);  // the first save is the backup now
    const std::string good = Platform::ReadFile(storage.DataPath()).value();
    const std::string backup = Platform::ReadFile(BackupPathOf(storage.DataPath())).value();
    Platform::LogCapture capture;
    // Both files are written anew before each load, so whatever one round does to them cannot
    // influence the next. The backup is compared afterwards because loading a damaged file must
    // not overwrite the last good copy.
    auto load = [&](const std::string& damaged) {
        EXPECT_TRUE(Platform::WriteFileAtomic(storage.DataPath(), damaged));
        EXPECT_TRUE(Platform::WriteFileAtomic(BackupPathOf(storage.DataPath()), backup));
        const int level = Reloaded()->GetData<int32_t>("level", -1);
        EXPECT_EQ(Platform::ReadFile(BackupPathOf(storage.DataPath())).value_or(""), backup);
        return level;
    };
    // Tries lengths 1, 6, 11 and so on, each shorter than the whole file. The answer has to be 1
    // even when the cut comes after the entry for level 2: a partly read file is dropped as a
    // whole, not merged.
    for (size_t length = 1; length < good.size(); length += 5) EXPECT_EQ(load(good.substr(0, length)), 1) << length;
    // Flipped bytes may still read (a changed number, a renamed key): no checksum can be added to
    // a .NET stream. What matters is that nothing crashes and the backup stays.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = good;
        // The cast keeps the low eight bits. Positions may repeat and a new byte may equal the old
        // one, so up to three bytes change per round.
        for (int flips = 0; flips < 3; ++flips) damaged[random() % damaged.size()] = static_cast<char>(random());
        // The returned level is ignored, as damaged bytes may still read as some value; the checks
        // inside the lambda are what count.
        load(damaged);
    }
}

TEST_F(BinaryFixture, BothFilesDamagedStartsEmptyAndKeepsTheDamagedFileAside) {
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end. Two escaped bytes and seven letters make 9. No backup is written, so nothing is
    // left to fall back on.
    ASSERT_TRUE(Platform::WriteFileAtomic(storage.DataPath(), std::string("\x00\x01garbage", 9)));
    Platform::LogCapture capture;
    auto again = Reloaded();
    EXPECT_EQ(again->Dict()->Count(), 0u);
    EXPECT_TRUE(capture.Contains("Loaded Default Data!"));
    EXPECT_FALSE(std::filesystem::exists(storage.DataPath()));
    // The comparison yields a bool that is added as 0 or 1. Exactly one match shows that the
    // unreadable file was renamed, not deleted, while its original name became free.
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(world.DataFolder()))
        aside += entry.path().filename().string().starts_with("brickvolley.dat.damaged-");
    EXPECT_EQ(aside, 1);
}

TEST_F(BinaryFixture, DumpShowsEveryEntryPlainly) {
    FillEveryKind(storage);
    storage.SaveData(true);
    std::string error;
    const auto dump = DumpDataFile(Platform::ReadFile(storage.DataPath()).value(), error);
    ASSERT_TRUE(dump) << error;
    EXPECT_EQ((*dump)["i"], -123456);
    EXPECT_EQ((*dump)["b"], true);
    // A record's dump carries its full type name under "$type" beside its fields, whereas simple
    // values such as "i" and "b" appear directly.
    EXPECT_EQ((*dump)["level_results"]["$type"], "Tolvaris.GameComponents.MapResultSavedObject.AllLevelResultData");
    EXPECT_EQ((*dump)["level_results"]["data"].size(), 2u);
    EXPECT_EQ((*dump)["paid_days"].size(), 2u);
    EXPECT_TRUE((*dump)["null"].is_null());
}

}  // namespace
