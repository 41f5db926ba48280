// Storages on real files: first load, saves, deletes, kinds kept, damage and backups.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "data/DataManager.h"
#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "data/SavedRecord.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "support/TestWorld.h"

using namespace Packs::DataManager;
using BaseDataStorage::JsonDataStorage;
using Platform::LogCapture;

namespace {

// Saves values through one JsonDataStorage and reads them back through a second one with the same
// file name, so that the checks see the disk and not the first one's memory. A storage loads its
// file when first used and writes only if it is flagged as changed or the save is forced. The file
// before the last save stays as a backup, which a damaged main file falls back on. TestRecord
// supplies a record with plain fields, a nested record and a list. The last test puts a
// DataManager above two storages and follows its loads and its saves on pause and quit.
struct TestRecord : SavedRecord {
    // Written to the file as the record's $type, by which the reader finds the class to build. A
    // changed name would no longer match files already saved.
    std::string TypeName() const override { return "Tests.TestRecord"; }
    // The names given here are the keys in the file, and the fields are passed by reference so
    // that a load can fill them.
    void VisitFields(FieldVisitor& v) override {
        v.Int("level", level);
        v.String("label", label);
        VisitRecord(v, "color", color);
        VisitRecordList(v, "colors", colors);
    }
    int32_t level = 0;
    std::string label;
    std::shared_ptr<SerializedColor> color;
    std::vector<SerializedColor> colors;
};

struct StorageFixture : ::testing::Test {
    StorageFixture() {
        // Must run before anything is loaded, as a record whose $type is not registered cannot be
        // rebuilt. The list form is needed too, because one test saves a SavedList of these
        // records as a value of its own.
        SavedRecordTypes::RegisterWithList<TestRecord>();
        storage.fileName = "save.json";
    }
    std::string FileText() const { return Platform::ReadFile(storage.DataPath()).value_or("<none>"); }

    TestSupport::TestWorld world;
    JsonDataStorage storage;
};

TEST_F(StorageFixture, FreshInstallStartsEmptyAndDefaultsReachTheFileAtTheFirstSave) {
    LogCapture capture;
    EXPECT_EQ(storage.GetData<int32_t>("diamonds", 300), 300);
    EXPECT_TRUE(capture.Contains("Json Loaded Default Data!"));
    // The read recorded 300 in memory only; the file appears with the save below.
    EXPECT_FALSE(std::filesystem::exists(storage.DataPath()));
    storage.SaveData(false);  // the flag starts set
    EXPECT_TRUE(capture.Contains("Saved Data:" + storage.DataPath().string()));
    JsonDataStorage reloaded;
    reloaded.fileName = "save.json";
    // Asks with another default, 0, so the 300 can only have come from the file.
    EXPECT_EQ(reloaded.GetData<int32_t>("diamonds", 0), 300);
}

TEST_F(StorageFixture, UnforcedSavesWriteOnlyAfterASet) {
    storage.SaveData(false);
    const auto first = std::filesystem::last_write_time(storage.DataPath());
    // With the file gone, its mere existence afterwards tells whether a save wrote anything,
    // without relying on the resolution of file times.
    std::filesystem::remove(storage.DataPath());
    storage.SaveData(false);
    EXPECT_FALSE(std::filesystem::exists(storage.DataPath()));
    storage.DeleteData("anything");  // deleting does not count as a change
    storage.SaveData(false);
    EXPECT_FALSE(std::filesystem::exists(storage.DataPath()));
    storage.SaveData(true);
    EXPECT_TRUE(std::filesystem::exists(storage.DataPath()));
    (void)first;
}

TEST_F(StorageFixture, EveryKindRoundTripsAndKeepsItsKind) {
    auto record = std::make_shared<TestRecord>();
    record->level = 4;
    record->label = "lvl \"4\" ü";
    record->color = std::make_shared<SerializedColor>(Platform::Color(0.1f, 0.2f, 0.3f, 1));
    record->colors.emplace_back(Platform::Color(1, 0, 0, 1));
    auto set = std::make_shared<SavedStringSet>();
    set->values = {"12/01/2026", "12/02/2026"};
    auto list = std::make_shared<SavedList<TestRecord>>();
    list->items.resize(2);
    list->items[1].level = 9;
    storage.SetData("b", true);
    storage.SetData("i", int32_t{-7});
    // 0.1f and 0.1 are different numbers. The exact comparisons after the reload show that each is
    // written with enough digits and under its own kind.
    storage.SetData("f", 0.1f);
    storage.SetData("d", 0.1);
    storage.SetData("s", std::string("text"));
    storage.SetData("null", std::monostate{});
    // Handed over as a pointer to the base class. The read further down asks for TestRecord and
    // gets it, because the type name travels with the record.
    storage.SetData("record", std::shared_ptr<SavedRecord>(record));
    storage.SetData("set", std::shared_ptr<SavedRecord>(set));
    storage.SetData("list", std::shared_ptr<SavedRecord>(list));
    storage.SaveData(true);

    JsonDataStorage reloaded;
    reloaded.fileName = "save.json";
    EXPECT_EQ(reloaded.GetData<bool>("b", false), true);
    EXPECT_EQ(reloaded.GetData<int32_t>("i", 0), -7);
    EXPECT_EQ(reloaded.GetData<float>("f", 0), 0.1f);
    EXPECT_EQ(reloaded.GetData<double>("d", 0), 0.1);
    EXPECT_EQ(reloaded.GetData<std::string>("s", ""), "text");
    // A stored null is not a missing key: it reads as an empty string, and the default is not
    // used.
    EXPECT_EQ(reloaded.GetData<std::string>("null", "default"), "");
    auto back = reloaded.GetData<std::shared_ptr<TestRecord>>("record", nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level, 4);
    EXPECT_EQ(back->label, "lvl \"4\" ü");
    ASSERT_NE(back->color, nullptr);
    EXPECT_EQ(back->color->g, 0.2f);
    ASSERT_EQ(back->colors.size(), 1u);
    EXPECT_EQ(back->colors[0].r, 1.0f);
    EXPECT_EQ(reloaded.GetData<std::shared_ptr<SavedStringSet>>("set", nullptr)->values, set->values);
    EXPECT_EQ(reloaded.GetData<std::shared_ptr<SavedList<TestRecord>>>("list", nullptr)->items.at(1).level, 9);
}

TEST_F(StorageFixture, NaNAndInfinitiesSurviveASaveInValuesAndRecords) {
    // The colour is saved here as a value of its own, so its type has to be known by name when the
    // file is read.
    SavedRecordTypes::Register<SerializedColor>();
    const float inf = std::numeric_limits<float>::infinity();
    // JSON has no number for NaN or the infinities, so they need a form of their own in the file;
    // a bare token would make the whole file unreadable.
    storage.SetData("nan", std::numeric_limits<float>::quiet_NaN());
    storage.SetData("inf", inf);
    storage.SetData("-inf", -std::numeric_limits<double>::infinity());
    storage.SetData("color", std::shared_ptr<SavedRecord>(std::make_shared<SerializedColor>(Platform::Color(inf, 0, -inf, 1))));
    storage.SetData("kept", int32_t{42});
    storage.SaveData(true);

    LogCapture capture;
    JsonDataStorage reloaded;
    reloaded.fileName = "save.json";
    // NaN is unequal even to itself, so an equality check could never pass here.
    EXPECT_TRUE(std::isnan(reloaded.GetData<float>("nan", 0)));
    EXPECT_EQ(reloaded.GetData<float>("inf", 0), inf);
    EXPECT_EQ(reloaded.GetData<double>("-inf", 0), -std::numeric_limits<double>::infinity());
    auto color = reloaded.GetData<std::shared_ptr<SerializedColor>>("color", nullptr);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->r, inf);
    EXPECT_EQ(color->b, -inf);
    EXPECT_EQ(reloaded.GetData<int32_t>("kept", 0), 42) << "the rest of the file loads too";
    EXPECT_FALSE(capture.Contains("Json Loaded Default Data!"));
}

TEST_F(StorageFixture, ReadingAnotherKindIsAMismatchNotAConversion) {
    LogCapture capture;
    storage.SetData("score", int32_t{5});
    // The stored 5 is not turned into 5.0: another kind gives the caller's default, 1.5, and a log
    // entry.
    EXPECT_EQ(storage.GetData<float>("score", 1.5f), 1.5f);
    EXPECT_TRUE(capture.Contains("Type mismatch: 'score' holds Int32, read as Single"));
    EXPECT_EQ(storage.GetData<int32_t>("score", 0), 5);  // the stored value stays
    EXPECT_EQ(storage.GetData<std::shared_ptr<TestRecord>>("score", nullptr), nullptr);
}

TEST_F(StorageFixture, DeleteAllDataKeepsMemoryAndTheNextSaveWritesItBack) {
    storage.SetData("kept", int32_t{3});
    storage.SaveData(true);
    LogCapture capture;
    storage.DeleteAllData();
    // The message is logged at error level although the delete succeeded.
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "Deleted All Data From " + storage.DataPath().string()));
    EXPECT_FALSE(std::filesystem::exists(storage.DataPath()));
    // Only the file went. The value stays in memory, which is why the forced save below can bring
    // it back.
    EXPECT_EQ(storage.GetData<int32_t>("kept", 0), 3);
    storage.SaveData(true);
    JsonDataStorage reloaded;
    reloaded.fileName = "save.json";
    EXPECT_EQ(reloaded.GetData<int32_t>("kept", 0), 3);
}

TEST_F(StorageFixture, DamagedFileFallsBackToTheBackupAndIsKeptAside) {
    storage.SetData("level", int32_t{1});
    storage.SaveData(true);
    // The second save is what creates a backup worth testing: the main file moves on to 2 while 1
    // stays behind. The main file is then cut off in the middle of its JSON.
    storage.SetData("level", int32_t{2});
    storage.SaveData(true);  // level 1 is now the backup
    { std::ofstream(storage.DataPath(), std::ios::trunc) << "{\"_dict\": {\"level\": {\"Int32\": 2"; }

    LogCapture capture;
    JsonDataStorage reloaded;
    reloaded.fileName = "save.json";
    EXPECT_EQ(reloaded.GetData<int32_t>("level", 0), 1);
    EXPECT_TRUE(capture.Contains("Json Loaded Data:" + BackupPathOf(storage.DataPath()).string()));
    int aside = 0;
    // Matches on the start of the name, since what follows "damaged-" is not fixed here.
    for (const auto& entry : std::filesystem::directory_iterator(world.DataFolder()))
        aside += entry.path().filename().string().starts_with("save.json.damaged-");
    EXPECT_EQ(aside, 1);
    // Saving again never touches the good backup before the new file is whole.
    reloaded.SaveData(true);
    // The recovered 1 is now in the main file, in place of the damaged 2.
    EXPECT_NE(FileText().find("\"Int32\": 1"), std::string::npos);
}

TEST_F(StorageFixture, GarbageInBothFilesStartsEmptyWithoutACrash) {
    // From the outside in: no text, JSON that is not an object, a _dict of the wrong type, a
    // number far beyond the range of Int32, a type name nobody registered, and a known record
    // whose int field holds a string.
    const std::string garbage[] = {"", "null", "[]", "{\"_dict\": 5}", "{\"_dict\": {\"k\": {\"Int32\": 1e40}}}",
                                   "{\"_dict\": {\"k\": {\"$type\": \"Nope\"}}}",
                                   "{\"_dict\": {\"k\": {\"$type\": \"Tests.TestRecord\", \"level\": \"x\"}}}"};
    // Main file and backup get the same text, so there is nothing sound to fall back on and the
    // storage has to come up empty.
    for (const std::string& text : garbage) {
        { std::ofstream(storage.DataPath(), std::ios::trunc) << text; }
        { std::ofstream(BackupPathOf(storage.DataPath()), std::ios::trunc) << text; }
        JsonDataStorage reloaded;
        reloaded.fileName = "save.json";
        EXPECT_EQ(reloaded.Dict()->Count(), 0u) << text;
    }
}

TEST(DataManager, LoadsAtCreationAndSavesEverySourceOnPauseAfterTheCallback) {
    TestSupport::TestWorld world;
    JsonDataStorage first;
    first.fileName = "first.json";
    JsonDataStorage second;
    second.fileName = "second.json";
    SavedDataIntObject diamonds;
    diamonds.sourceData.objTarget = &first;
    diamonds.SetName("diamonds");

    LogCapture capture;
    auto& object = world.Create("data");
    // Inactive until both sources and the callback are set, because the manager loads its sources
    // when it comes alive.
    object.SetActive(false);
    auto& manager = object.AddComponent<DataManager>();
    manager.dataSources.resize(2);
    manager.dataSources[0].objTarget = &first;
    manager.dataSources[1].objTarget = &second;
    // Changes a value inside the callback: only if it runs before the sources are saved does the
    // file hold 0 + 1 = 1.
    manager.callBackBeforeSaveData.Bind([&] { diamonds.AddInt(1); });
    object.SetActive(true);
    EXPECT_EQ(capture.Count("Call Load Data"), 2u);

    Platform::Application::NotifyPause(true);
    // Coming back from a pause must not count as another one: a second round of callback and save
    // would leave 2 in the file.
    Platform::Application::NotifyPause(false);
    EXPECT_NE(Platform::ReadFile(first.DataPath()).value_or("").find("\"Int32\": 1"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(second.DataPath()));

    // Quitting saves too.
    diamonds.SetValue(42);
    Platform::Application::OnQuit().Invoke();
    // 43 and not 42, since the callback adds its 1 before the save on quitting as well.
    EXPECT_NE(Platform::ReadFile(first.DataPath()).value_or("").find("43"), std::string::npos);
}

}  // namespace
