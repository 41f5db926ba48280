// Saved progress survives what the disk and hostile files can do: unreadable and damaged files,
// kills between a save's steps, deep nesting, huge numbers and shared references.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "data/BinaryDataStorage.h"
#include "data/DataManager.h"
#include "data/JsonDataStorage.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/AnalyticsService.h"
#include "platform/device/LocalNotifications.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/io/Prefs.h"
#include "platform/io/Files.h"
#include "data/DataDictGraph.h"
#include "data/DataFileDump.h"
#include "platform/io/nrbf/DotNetCollections.h"
#include "platform/io/nrbf/GraphWriter.h"
#include "progression/MapResultSavedObject.h"
#include "support/TestWorld.h"

using namespace Packs::DataManager;
using BaseDataStorage::BinaryDataStorage;
using BaseDataStorage::DataDict;
using BaseDataStorage::EncodeBinaryDataFile;
using BaseDataStorage::JsonDataStorage;
using BaseDataStorage::ParseBinaryDataFile;
using Tolvaris::GameComponents::MapResultSavedObject::AllLevelResultData;
using Tolvaris::GameComponents::MapResultSavedObject::LevelResult;
namespace Nrbf = Platform::Nrbf;

namespace {

template <class Storage>
struct Fresh {
    // Only the name is set here; the first access to the data loads the file. As a new storage
    // holds nothing in memory, a value it returns was read from disk, as it would be after a
    // restart.
    explicit Fresh(const std::string& name) { storage.fileName = name; }
    Storage storage;
    Storage* operator->() { return &storage; }
};

void Write(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is handed to
    // the file before the next line runs. Binary mode keeps the bytes as given, and an older file
    // of that name is emptied first.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Read(const std::filesystem::path& path) { return Platform::ReadFile(path).value_or("<none>"); }

int CountStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().starts_with(prefix);
    return count;
}

// A binary data file holding level = value.
std::string BinaryFileWithLevel(int32_t value) {
    std::string error;
    DataDict dict;
    dict.SetData("level", value);
    // value() throws when there is nothing to return, so a failed encoding stops the test here
    // instead of handing on an empty file.
    return EncodeBinaryDataFile(dict, error).value();
}

struct SafetyFixture : ::testing::Test {
    // The world is built before this body, and the body runs before each test, so the level-result
    // records are registered by the time a test reads or writes them.
    SafetyFixture() { Tolvaris::GameComponents::MapResultSavedObject::MapResultSavedObject::RegisterSavedTypes(); }
    std::filesystem::path Path(const std::string& name) const { return world.DataFolder() / name; }
    TestSupport::TestWorld world;
};

// A file that exists but cannot be read: a folder in its place reads as unreadable for root as
// well; for other users the permissions are taken away too.
void MakeUnreadable(const std::filesystem::path& path) {
    if (::geteuid() == 0) {
        std::filesystem::create_directory(path);
    } else {
        Write(path, "precious");
        ::chmod(path.c_str(), 0);
    }
}

TEST_F(SafetyFixture, AnUnreadableFileIsKeptSavingGoesOffAndThePlayerIsTold) {
    for (bool binary : {true, false}) {
        const std::string name = binary ? "brickvolley.dat" : "settings.json";
        MakeUnreadable(Path(name));
        // A whole backup with level 7 lies beside the unreadable file. A save that went ahead
        // could rotate the unreadable file over it, so its unchanged text below shows that this
        // step did not run.
        Write(BackupPathOf(Path(name)), binary ? BinaryFileWithLevel(7) : R"({"_dict": {"level": {"Int32": 7}}})");
        const std::string backupBefore = Read(BackupPathOf(Path(name)));
        std::unique_ptr<AbstractDataStorage> storage;
        if (binary) storage = std::make_unique<BinaryDataStorage>();
        else storage = std::make_unique<JsonDataStorage>();
        storage->fileName = name;
        Platform::LogCapture capture;
        // Setting a value first loads the file, which is where saving goes off. The log capture
        // has to exist before this line and the saves, or the message checked below could be
        // missed.
        storage->SetData("level", int32_t{8});
        EXPECT_TRUE(storage->SavingOff()) << name;
        EXPECT_NE(storage->SaveProblem().find("saving is off"), std::string::npos) << name;
        // Two starts' worth of saves, in both ways: the file and its backup stay as they were.
        for (int i = 0; i < 2; ++i) {
            storage->SaveData(true);
            storage->SaveDataSoon(true);
        }
        Platform::BackgroundWriter::Flush();
        EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
        EXPECT_EQ(std::filesystem::is_directory(Path(name)), ::geteuid() == 0) << name;
        EXPECT_EQ(Read(BackupPathOf(Path(name))), backupBefore) << name;
        EXPECT_FALSE(std::filesystem::exists(NewPathOf(Path(name)))) << name;
        const std::string why = ::geteuid() == 0 ? "not a regular file" : "Permission denied";
        EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error,
                                     "Not saved: Cannot read " + Path(name).string() + " (" + why +
                                         "); it is kept as it is, and saving is off until the game starts again"))
            << name;
        ::chmod(Path(name).c_str(), 0644);
    }
}

TEST_F(SafetyFixture, DataManagerReportsTheFailedSaveAtQuit) {
    MakeUnreadable(Path("brickvolley.dat"));
    BinaryDataStorage storage;
    storage.fileName = "brickvolley.dat";
    auto& object = world.Create("data");
    // The source is filled in while the object is inactive, so the manager already knows its
    // storage when the object is switched on.
    object.SetActive(false);
    auto& manager = object.AddComponent<DataManager>();
    manager.dataSources.resize(1);
    manager.dataSources[0].objTarget = &storage;
    object.SetActive(true);
    // No value was set here: asking to save over a file that cannot be read is already a failure,
    // and LastSaveProblems carries one text for the one source.
    EXPECT_FALSE(manager.SaveAll());
    ASSERT_EQ(DataManager::LastSaveProblems().size(), 1u);
    EXPECT_NE(DataManager::LastSaveProblems()[0].find(Path("brickvolley.dat").string()), std::string::npos);
    ::chmod(Path("brickvolley.dat").c_str(), 0644);
}

TEST_F(SafetyFixture, LoadOrderIsMainThenAWholeNewThenTheBackup) {
    struct Case {
        const std::string* main;  // null: no file
        const std::string* fresh;
        const std::string* backup;
        int32_t expected;
    };
    // The level tells which file it came from: 1 for the main file, 2 for the new one, 3 for the
    // backup; -1 is the fallback when none loads. Half of an encoded file stands for one that was
    // cut off in writing.
    const std::string one = BinaryFileWithLevel(1), two = BinaryFileWithLevel(2), three = BinaryFileWithLevel(3);
    const std::string damaged = one.substr(0, one.size() / 2), empty;
    const Case cases[] = {
        {&one, &two, &three, 1},
        {nullptr, &two, &three, 2},  // killed between the two renames
        {&damaged, &two, &three, 2},
        {nullptr, &damaged, &three, 3},
        {&empty, &damaged, &three, 3},
        {nullptr, nullptr, nullptr, -1},
    };
    for (const Case& c : cases) {
        // Clears what the case before left, including copies the storage made itself; a leftover
        // backup could otherwise answer for a case that has none.
        for (const auto& entry : std::filesystem::directory_iterator(world.DataFolder())) std::filesystem::remove(entry.path());
        const auto file = Path("brickvolley.dat");
        if (c.main) Write(file, *c.main);
        if (c.fresh) Write(NewPathOf(file), *c.fresh);
        if (c.backup) Write(BackupPathOf(file), *c.backup);
        Fresh<BinaryDataStorage> storage("brickvolley.dat");
        EXPECT_EQ(storage->GetData<int32_t>("level", -1), c.expected) << "case expecting " << c.expected;
        EXPECT_FALSE(storage->SavingOff());
    }
}

TEST_F(SafetyFixture, AFileThatDidNotLoadIsNeverRotatedOverAGoodBackup) {
    const auto file = Path("brickvolley.dat");
    for (const std::string& bad : {std::string(), BinaryFileWithLevel(5).substr(0, 40)}) {
        Write(file, bad);
        Write(BackupPathOf(file), BinaryFileWithLevel(4));
        Fresh<BinaryDataStorage> storage("brickvolley.dat");
        EXPECT_EQ(storage->GetData<int32_t>("level", -1), 4);
        storage->SetData("level", int32_t{6});
        // The main file on disk is still the bad one, so this save writes level 6 without moving
        // it over the backup, which keeps level 4. The next save finds a main file this storage
        // wrote itself: 6 moves to the backup and 7 becomes the main file.
        storage->SaveData(true);
        Fresh<BinaryDataStorage> backup("brickvolley.dat.bak");
        EXPECT_EQ(backup->GetData<int32_t>("level", -1), 4) << "the good backup stays after the first save";
        // From then on the file is ours, and the usual rotation resumes.
        storage->SetData("level", int32_t{7});
        storage->SaveData(true);
        Fresh<BinaryDataStorage> rotated("brickvolley.dat.bak");
        EXPECT_EQ(rotated->GetData<int32_t>("level", -1), 6);
        Fresh<BinaryDataStorage> main("brickvolley.dat");
        EXPECT_EQ(main->GetData<int32_t>("level", -1), 7);
    }
}

TEST_F(SafetyFixture, TemporaryFilesOfKilledSavesAreRemovedAtLoad) {
    // A leftover is known by a dot, the data file's name with or without ".new", another dot and
    // six characters. The suffix "keep" has four, and ".other.dat" belongs to another file, so the
    // last two of these stay.
    Write(Path(".brickvolley.dat.a1B2c3"), "half a save");
    Write(Path(".brickvolley.dat.new.Zz9yY8"), "half a save");
    Write(Path(".brickvolley.dat.keep"), "not ours: another length");
    Write(Path(".other.dat.a1B2c3"), "another file's");
    Fresh<BinaryDataStorage> storage("brickvolley.dat");
    storage->LoadData();
    EXPECT_FALSE(std::filesystem::exists(Path(".brickvolley.dat.a1B2c3")));
    EXPECT_FALSE(std::filesystem::exists(Path(".brickvolley.dat.new.Zz9yY8")));
    EXPECT_TRUE(std::filesystem::exists(Path(".brickvolley.dat.keep")));
    EXPECT_TRUE(std::filesystem::exists(Path(".other.dat.a1B2c3")));
}

TEST_F(SafetyFixture, TwoDamagedFilesKeptAsideInOneSecondBothStay) {
    // Each round writes the same name again and loads it with a new storage, so two damaged files
    // are kept aside almost at the same moment. If the second got the name of the first, one text
    // would replace the other and the set below would hold a single entry.
    for (const char* text : {"first damage", "second damage"}) {
        Write(Path("settings.json"), text);
        Fresh<JsonDataStorage> storage("settings.json");
        storage->LoadData();
    }
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(world.DataFolder()))
        if (entry.path().filename().string().starts_with("settings.json.damaged-")) kept.insert(Read(entry.path()));
    EXPECT_EQ(kept, (std::set<std::string>{"first damage", "second damage"}));
}

TEST_F(SafetyFixture, DeeplyNestedJsonIsRefusedAsDamagedWithoutACrash) {
    // This nests 100000 arrays inside each other, against the limit of 128 levels named in the
    // error. A parser that calls itself for each level could run out of stack on it before it
    // reported anything.
    const std::string deep = "{\"_dict\": {\"k\": " + std::string(100000, '[') + std::string(100000, ']') + "}}";
    Write(Path("settings.json"), deep);
    Platform::LogCapture capture;
    Fresh<JsonDataStorage> storage("settings.json");
    EXPECT_EQ(storage->Dict()->Count(), 0u);
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "Cannot read " + Path("settings.json").string() +
                                                                ": nested deeper than 128 levels"));
    EXPECT_EQ(CountStartingWith(world.DataFolder(), "settings.json.damaged-"), 1);
    // Refusing the file leaves saving on: this save reports no problem, and a settings file is in
    // place afterwards.
    storage->SaveData(true);
    EXPECT_TRUE(storage->SaveProblem().empty());
    EXPECT_TRUE(std::filesystem::exists(Path("settings.json")));
}

TEST_F(SafetyFixture, Int32BeyondItsRangeIsRefusedNotWrapped) {
    // Cut down to 32 bits these would turn into -1, -2147483648 and 2147483647, which could pass
    // for stored values. The fallback is 99 because none of them gives it; with -1 as the fallback
    // the first text would pass even if it wrapped.
    const char* texts[] = {R"({"_dict": {"level": {"Int32": 18446744073709551615}}})",
                           R"({"_dict": {"level": {"Int32": 2147483648}}})",
                           R"({"_dict": {"level": {"Int32": -2147483649}}})"};
    for (const char* text : texts) {
        Write(Path("settings.json"), text);
        Fresh<JsonDataStorage> storage("settings.json");
        EXPECT_EQ(storage->GetData<int32_t>("level", 99), 99) << text;
        // Each text starts in an empty folder, so no copy or backup of the one before can supply a
        // level.
        for (const auto& entry : std::filesystem::directory_iterator(world.DataFolder())) std::filesystem::remove(entry.path());
    }
    Write(Path("settings.json"), R"({"_dict": {"level": {"Int32": 2147483647}}})");
    Fresh<JsonDataStorage> edge("settings.json");
    EXPECT_EQ(edge->GetData<int32_t>("level", 0), 2147483647);
}

// count dict entries over level-result lists whose items all refer to one LevelResult; with
// oneRecordForAll every entry refers to one record, else each entry has its own record over the
// same list.
std::string SharedReferenceFile(int count, bool oneRecordForAll) {
    Nrbf::Graph graph;
    const Nrbf::MemberType int32 = Nrbf::MemberType::Primitive(Nrbf::PrimitiveType::Int32);
    const Nrbf::MemberType element = Nrbf::MemberType::Class(LevelResult().TypeName(), BaseDataStorage::kGameLibrary);
    const Nrbf::ObjectRef one = Nrbf::MakeRecord(graph, LevelResult().TypeName(), BaseDataStorage::kGameLibrary,
                                                 {{"star", int32, Nrbf::Value(int32_t{3})},
                                                  {"score", int32, Nrbf::Value(int32_t{10})},
                                                  {"levelIndex", int32, Nrbf::Value(int32_t{0})}});
    // Every item holds the same reference, so the file grows by one short reference per item and
    // not by a record. With a count of 3000 the list has 3000 items, but a single LevelResult is
    // stored.
    const Nrbf::ObjectRef list = Nrbf::MakeList(graph, element, std::vector<Nrbf::Value>(count, Nrbf::Value(one)));
    const auto makeAll = [&] {
        return Nrbf::MakeRecord(graph, AllLevelResultData().TypeName(), BaseDataStorage::kGameLibrary,
                                {{"data", Nrbf::ListMemberType(element), Nrbf::Value(list)}});
    };
    const Nrbf::ObjectRef shared = makeAll();
    std::vector<Nrbf::DictionaryEntry> entries;
    // With separate records each entry points to a record of its own, but all of these point to
    // the one list. So 3000 entries stand for 3000 x 3000 items in a file that stores the list
    // once.
    for (int i = 0; i < count; ++i) entries.push_back({"k" + std::to_string(i), Nrbf::Value(oneRecordForAll ? shared : makeAll())});
    BaseDataStorage::MakeDataDict(graph, std::move(entries));
    std::string error;
    return Nrbf::WriteGraph(graph, &error).value();
}

TEST_F(SafetyFixture, SharedReferencesAreSharedAndTheirCopiesBounded) {
    const int count = 3000;  // copied on every use, 9 million records
    std::string error;
    const auto dict = ParseBinaryDataFile(SharedReferenceFile(count, true), error);
    ASSERT_NE(dict, nullptr) << error;
    auto first = dict->GetData<std::shared_ptr<AllLevelResultData>>("k0", nullptr);
    auto last = dict->GetData<std::shared_ptr<AllLevelResultData>>("k" + std::to_string(count - 1), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, last) << "one object in the file, one record in memory";
    EXPECT_EQ(first->data.size(), static_cast<size_t>(count));

    // Here each of the 3000 records gets its own copy of the 3000 items, 9 million in all. The
    // reader has to give up with an error and no dict, although the file itself is small: its size
    // on disk does not show what it unfolds to.
    const auto hostile = ParseBinaryDataFile(SharedReferenceFile(count, false), error);
    EXPECT_EQ(hostile, nullptr);
    EXPECT_NE(error.find("shared objects make more than"), std::string::npos) << error;
}

// Every "$ref" of a dump names an object that carries its "$id" somewhere in the same dump.
void ExpectEveryReferenceDefined(const nlohmann::json& node, std::set<int64_t>& ids, std::set<int64_t>& refs) {
    // The walk fills both sets but checks only that no $id comes twice. The caller compares the
    // sets afterwards, because a reference can come before the object it names. Both sets have to
    // be empty at the start, or ids of another dump would count as duplicates.
    if (node.is_array()) {
        for (const nlohmann::json& item : node) ExpectEveryReferenceDefined(item, ids, refs);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("$id")) {
        EXPECT_TRUE(ids.insert(node["$id"].get<int64_t>()).second) << "one object, one $id";
    }
    if (node.contains("$ref")) refs.insert(node["$ref"].get<int64_t>());
    for (const auto& [key, value] : node.items()) ExpectEveryReferenceDefined(value, ids, refs);
}

TEST_F(SafetyFixture, TheDumpSharesWhatTheFileSharesAndSaysWhatTheGameRefuses) {
    const int count = 3000;  // copied for every entry, 9 million records in the dump
    for (const bool oneRecordForAll : {true, false}) {
        const std::string bytes = SharedReferenceFile(count, oneRecordForAll);
        std::string error;
        const std::optional<nlohmann::json> dump = DumpDataFile(bytes, error);
        ASSERT_TRUE(dump.has_value()) << error;
        ASSERT_EQ(dump->size(), static_cast<size_t>(count));
        // Written out in full the list would appear 3000 times when each entry has its own record.
        // A bound of 40 times the file's size catches that and still leaves room for the longer
        // text form with its type names and keys.
        EXPECT_LT(dump->dump().size(), 40 * bytes.size()) << "as long as the file, whatever it shares";
        std::set<int64_t> ids, refs;
        ExpectEveryReferenceDefined(*dump, ids, refs);
        for (const int64_t ref : refs) EXPECT_TRUE(ids.contains(ref)) << ref;
        int written = 0;  // entries that hold the level results themselves rather than a reference
        for (const auto& [key, entry] : dump->items()) {
            if (entry.contains("$ref")) continue;
            ++written;
            EXPECT_EQ(entry["$type"], AllLevelResultData().TypeName());
            const nlohmann::json& data = entry["data"];
            // A list can be dumped as a plain array, as an object holding its items under
            // "$values", or as a reference to a list dumped elsewhere. The last is no array, so
            // its items are not checked again.
            const nlohmann::json& items = data.is_array() ? data : data.contains("$values") ? data["$values"] : data;
            if (items.is_array()) {
                EXPECT_EQ(items.size(), static_cast<size_t>(count));
                EXPECT_EQ(items[0]["star"], 3);
            }
        }
        // With one record for all, one entry holds it and the other 2999 are references. With
        // separate records each of the 3000 is written, and it is their list that is shared.
        EXPECT_EQ(written, oneRecordForAll ? 1 : count);
        // The game shares a record that entries share, but copies the items of a list each time:
        // the dump says when that goes past what the game takes.
        const std::string refusal = LoadRefusal(bytes);
        if (oneRecordForAll) EXPECT_EQ(refusal, "");
        else EXPECT_NE(refusal.find("shared objects make more than"), std::string::npos) << refusal;
    }
}

// A data file of each format holding the level, the level results with a field this build does
// not know, and entries of record types it does not know: one record and one list of them.
std::string FileWithNewerRecords(bool binary) {
    // The JSON form has the same four entries as the binary one, but its "futures" list is empty,
    // so the type name alone has to be enough for the entry to be skipped.
    if (!binary)
        return R"({"_dict": {"level": {"Int32": 7}, "future": {"$type": "Game.FutureRecord", "power": 3},
                  "results": {"$type": ")" + AllLevelResultData().TypeName() +
               R"(", "data": [{"star": 2, "score": 50, "levelIndex": 0, "bonus": 5}]},
                  "futures": {"$type": "System.Collections.Generic.List`1[[Game.FutureRecord]]", "items": []}}})";
    Nrbf::Graph graph;
    const Nrbf::MemberType int32 = Nrbf::MemberType::Primitive(Nrbf::PrimitiveType::Int32);
    const Nrbf::MemberType future = Nrbf::MemberType::Class("Game.FutureRecord", BaseDataStorage::kGameLibrary);
    const Nrbf::ObjectRef record =
        Nrbf::MakeRecord(graph, "Game.FutureRecord", BaseDataStorage::kGameLibrary, {{"power", int32, Nrbf::Value(int32_t{3})}});
    // The list refers to the very record that is also the entry "future", so skipping has to cope
    // with a record that is reached in two ways.
    const Nrbf::ObjectRef list = Nrbf::MakeList(graph, future, {Nrbf::Value(record)});
    const Nrbf::MemberType element = Nrbf::MemberType::Class(LevelResult().TypeName(), BaseDataStorage::kGameLibrary);
    // The type is known and only "bonus" is extra, so the result is kept and that one field is
    // left out.
    const Nrbf::ObjectRef result = Nrbf::MakeRecord(graph, LevelResult().TypeName(), BaseDataStorage::kGameLibrary,
                                                    {{"star", int32, Nrbf::Value(int32_t{2})},
                                                     {"score", int32, Nrbf::Value(int32_t{50})},
                                                     {"levelIndex", int32, Nrbf::Value(int32_t{0})},
                                                     {"bonus", int32, Nrbf::Value(int32_t{5})}});
    const Nrbf::ObjectRef results =
        Nrbf::MakeRecord(graph, AllLevelResultData().TypeName(), BaseDataStorage::kGameLibrary,
                         {{"data", Nrbf::ListMemberType(element), Nrbf::Value(Nrbf::MakeList(graph, element, {Nrbf::Value(result)}))}});
    BaseDataStorage::MakeDataDict(graph, {{"level", Nrbf::Value(int32_t{7})},
                                          {"future", Nrbf::Value(record)},
                                          {"results", Nrbf::Value(results)},
                                          {"futures", Nrbf::Value(list)}});
    std::string error;
    return Nrbf::WriteGraph(graph, &error).value();
}

TEST_F(SafetyFixture, RecordsAndFieldsOfANewerVersionAreSkippedTheRestLoadsAndTheFileIsKept) {
    for (const bool binary : {true, false}) {
        const std::string name = binary ? "brickvolley.dat" : "settings.json";
        const std::string original = FileWithNewerRecords(binary);
        Write(Path(name), original);
        std::unique_ptr<AbstractDataStorage> storage;
        if (binary) storage = std::make_unique<BinaryDataStorage>();
        else storage = std::make_unique<JsonDataStorage>();
        storage->fileName = name;
        Platform::LogCapture capture;
        EXPECT_EQ(storage->GetData<int32_t>("level", -1), 7) << name;
        const auto results = storage->GetData<std::shared_ptr<AllLevelResultData>>("results", nullptr);
        ASSERT_NE(results, nullptr) << name;
        EXPECT_EQ(results->data.at(0).score, 50);
        EXPECT_FALSE(storage->Dict()->Contains("future"));
        EXPECT_FALSE(storage->SavingOff()) << "the player's progress of this run is saved";
        // One message is expected for each thing skipped. Only the start and the end of the line
        // are compared: the list's type name is cut short here, and whatever follows it before the
        // closing words is left unchecked.
        for (const std::string& entry : {std::string("'future': unknown record type Game.FutureRecord"),
                                         std::string("'futures': unknown record type System.Collections.Generic.List`1[[Game.FutureRecord"),
                                         "'results': fields this version does not know (" + LevelResult().TypeName() + ".bonus)"})
            EXPECT_TRUE(std::any_of(capture.Lines().begin(), capture.Lines().end(), [&](const Platform::LogLine& line) {
                return line.level == Platform::LogLevel::Error && line.text.starts_with("Skipped " + entry) &&
                       line.text.ends_with(" in " + Path(name).string() + " (written by a newer version?); the rest loads");
            })) << entry;
        // The loop below keeps the last name it meets, so there has to be exactly one copy; this
        // fatal check stops the test before a wrong path is used.
        ASSERT_EQ(CountStartingWith(world.DataFolder(), name + ".newer-"), 1) << name;
        std::filesystem::path copy;
        for (const auto& file : std::filesystem::directory_iterator(world.DataFolder()))
            if (file.path().filename().string().starts_with(name + ".newer-")) copy = file.path();
        EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "The whole file is kept as " + copy.string() +
                                                                    "; saves from now on leave out what was skipped"));
        // Two saves later the copy is still the file as the newer version wrote it.
        storage->SetData("level", int32_t{8});
        // Two saves are needed: the first moves the original to the backup, and the second pushes
        // it out of there as well. After that the copy kept aside is what still holds the skipped
        // entries.
        storage->SaveData(false);
        storage->SetData("level", int32_t{9});
        storage->SaveData(false);
        EXPECT_EQ(Read(copy), original) << name;
        EXPECT_NE(Read(Path(name)), original);
        EXPECT_EQ(CountStartingWith(world.DataFolder(), name + ".damaged-"), 0) << "nothing was damaged";
    }
}

TEST_F(SafetyFixture, BackgroundSavesLandAndAFailureShowsAtTheNextSave) {
    Fresh<BinaryDataStorage> storage("brickvolley.dat");
    storage->SetData("level", int32_t{3});
    storage->SaveDataSoon(false);
    // Waits until the background writer is done; without it the fresh storage could look for the
    // file before it is written.
    Platform::BackgroundWriter::Flush();
    Fresh<BinaryDataStorage> reloaded("brickvolley.dat");
    EXPECT_EQ(reloaded->GetData<int32_t>("level", -1), 3);
    EXPECT_TRUE(storage->SaveProblem().empty());

    // The folder goes away under the game: the background write fails, and says so.
    Fresh<BinaryDataStorage> lost("gone/brickvolley.dat");
    // Nothing has created the folder "gone", so the write has no place to go. The failure arises
    // in the background, possibly after SaveDataSoon has returned, so the test flushes before it
    // asks for the problem.
    lost->SetData("level", int32_t{4});
    lost->SaveDataSoon(true);
    Platform::BackgroundWriter::Flush();
    EXPECT_NE(lost->SaveProblem().find("Cannot save"), std::string::npos);
    EXPECT_TRUE(lost->DataChanged()) << "the next save tries again";
}

TEST_F(SafetyFixture, ADataFileThatIsALinkIsSavedThroughItsTarget) {
    TestSupport::TempFolder drive;
    const auto target = drive.Path() / "brickvolley.dat";
    Write(target, BinaryFileWithLevel(4));
    std::filesystem::create_symlink(target, Path("brickvolley.dat"));
    Fresh<BinaryDataStorage> storage("brickvolley.dat");
    EXPECT_EQ(storage->GetData<int32_t>("level", -1), 4);
    // Level 5 is saved at once and level 6 in the background, so both ways of saving have to
    // follow the link.
    for (int32_t level : {5, 6}) {
        storage->SetData("level", level);
        if (level == 5) storage->SaveData(true);
        else storage->SaveDataSoon(true);
        Platform::BackgroundWriter::Flush();
        EXPECT_TRUE(storage->SaveProblem().empty()) << storage->SaveProblem();
    }
    // A save that renamed its new file onto the link's path would replace the link by a plain
    // file, and the target would keep its old level.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("brickvolley.dat")));
    Fresh<BinaryDataStorage> reloaded("brickvolley.dat");
    EXPECT_EQ(reloaded->GetData<int32_t>("level", -1), 6);
    // The backup and the save's companions live beside the target, not beside the link.
    EXPECT_TRUE(std::filesystem::exists(BackupPathOf(target)));
    EXPECT_FALSE(std::filesystem::exists(BackupPathOf(Path("brickvolley.dat"))));
    // Deleting everything empties the target, so that the link still leads to a file that saves.
    reloaded->DeleteAllData();
    EXPECT_TRUE(std::filesystem::is_symlink(Path("brickvolley.dat")));
    Fresh<BinaryDataStorage> emptied("brickvolley.dat");
    // The fallback shows that neither the main file nor the backup beside the target still gives a
    // level. Saving would be off if the target had been removed, since a link that leads nowhere
    // turns it off.
    EXPECT_EQ(emptied->GetData<int32_t>("level", -1), -1);
    EXPECT_FALSE(emptied->SavingOff());
    emptied->SetData("level", int32_t{7});
    emptied->SaveData(true);
    EXPECT_TRUE(emptied->SaveProblem().empty()) << emptied->SaveProblem();
    EXPECT_EQ(Fresh<BinaryDataStorage>("brickvolley.dat")->GetData<int32_t>("level", -1), 7);
}

TEST_F(SafetyFixture, ADamagedFileBehindALinkIsKeptAsideAndTheNextSaveGoesThroughTheLink) {
    TestSupport::TempFolder drive;
    const auto target = drive.Path() / "brickvolley.dat";
    Write(target, "damaged beyond reading");
    std::filesystem::create_symlink(target, Path("brickvolley.dat"));
    Fresh<BinaryDataStorage> storage("brickvolley.dat");
    EXPECT_EQ(storage->GetData<int32_t>("level", -1), -1);
    // The damaged data is kept aside next to the target and not next to the link.
    EXPECT_EQ(CountStartingWith(drive.Path(), "brickvolley.dat.damaged-"), 1);
    storage->SetData("level", int32_t{2});
    storage->SaveData(true);
    EXPECT_TRUE(storage->SaveProblem().empty()) << storage->SaveProblem();
    EXPECT_TRUE(std::filesystem::is_symlink(Path("brickvolley.dat")));
    Fresh<BinaryDataStorage> reloaded("brickvolley.dat");
    EXPECT_EQ(reloaded->GetData<int32_t>("level", -1), 2);
}

TEST_F(SafetyFixture, ALinkToAMissingDataFileIsReportedAndNeverReplaced) {
    // The folder "unmounted" does not exist, as when a drive is not there. A plain missing file
    // starts empty with saving on, but a link says that the data live elsewhere, and a new file in
    // its place would cut the game off from them.
    const auto target = world.DataFolder() / "unmounted" / "brickvolley.dat";
    std::filesystem::create_symlink(target, Path("brickvolley.dat"));
    Platform::LogCapture capture;
    Fresh<BinaryDataStorage> storage("brickvolley.dat");
    storage->SetData("level", int32_t{1});
    EXPECT_TRUE(storage->SavingOff());
    const std::string why = "Cannot read " + Path("brickvolley.dat").string() + " (a link to " + target.string() +
                            ", which is missing); it is kept as it is, and saving is off until the game starts again";
    EXPECT_EQ(storage->SaveProblem(), why);
    storage->SaveData(true);
    storage->SaveDataSoon(true);
    Platform::BackgroundWriter::Flush();
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "Not saved: " + why));
    // is_symlink looks at the link itself, whereas exists() follows it and would give false here
    // although the link is still in place.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("brickvolley.dat")));
    EXPECT_FALSE(std::filesystem::exists(Path("brickvolley.dat.new")));
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

// A named pipe, a device or a folder where the game keeps a file: said, never opened as one, and
// nothing waits on it (a pipe without a reader blocks an ordinary open for ever).
TEST_F(SafetyFixture, OnlyRegularFilesAreOpenedAsDataPreferencesAnalyticsAndReminders) {
    enum class Kind { Pipe, Device, Folder };
    for (const Kind kind : {Kind::Pipe, Kind::Device, Kind::Folder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TestSupport::TempFolder folder;
        // The data path points to the folder of this round, so what is looked up there meets the
        // odd entries. It is set back after the loop, because each folder goes away with its
        // round.
        Platform::Application::SetPersistentDataPath(folder.Path());
        const auto put = [&](const std::string& name) {
            const auto path = folder.Path() / name;
            if (kind == Kind::Pipe) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            }
            // Opening /dev/null succeeds, reads as empty and swallows what is written, so without
            // a check on the kind of file, saves would seem to work and be lost.
            if (kind == Kind::Device) std::filesystem::create_symlink("/dev/null", path);
            if (kind == Kind::Folder) std::filesystem::create_directory(path);
        };
        for (const char* name : {"brickvolley.dat", Platform::Prefs::kFileName, Platform::AnalyticsService::kFileName,
                                 Platform::LocalNotifications::kFileName})
            put(name);
        Platform::LogCapture capture;

        Fresh<BinaryDataStorage> storage("brickvolley.dat");
        storage->SetData("level", int32_t{1});
        EXPECT_NE(storage->SaveProblem().find("not a regular file"), std::string::npos) << storage->SaveProblem();

        Platform::Prefs::Open(folder.Path());
        EXPECT_FALSE(Platform::Prefs::Save());
        EXPECT_NE(Platform::Prefs::LastSaveProblem().find("(not a regular file)"), std::string::npos);
        Platform::Prefs::Close();

        // The counter may already hold failures from earlier rounds, so only its rise is compared:
        // one failed write for the one event.
        const int failedBefore = Platform::AnalyticsService::FailedWrites();
        Platform::AnalyticsService::LogEvent("level_start");
        Platform::AnalyticsService::Flush();
        EXPECT_EQ(Platform::AnalyticsService::FailedWrites(), failedBefore + 1);

        Platform::LocalNotifications reminders(folder.Path());
        reminders.CancelAll();
        EXPECT_TRUE(std::any_of(capture.Lines().begin(), capture.Lines().end(), [](const Platform::LogLine& line) {
            return line.level == Platform::LogLevel::Error && line.text.starts_with("Reminders: ") &&
                   line.text.find("cannot be read (") != std::string::npos;
        }));

        if (kind == Kind::Pipe) {
            // The pipe has to be a pipe still: a failed write must not put a regular file in its
            // place.
            EXPECT_TRUE(std::filesystem::is_fifo(folder.Path() / Platform::AnalyticsService::kFileName));
        }
    }
    Platform::Application::SetPersistentDataPath(world.DataFolder());
}

}  // namespace
