// storage: save and load of a large profile through both storages, real files in a temporary folder.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "BenchFigure.h"
#include "data/BinaryDataStorage.h"
#include "data/JsonDataStorage.h"
#include "data/SerializedColor.h"
#include "play/GameStageData.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "progression/LevelResult.h"
#include "scenes/SavedDataAssets.h"

namespace Bench {

namespace {

using Clock = std::chrono::steady_clock;
using Packs::DataManager::AbstractDataStorage;
using Packs::DataManager::DataValue;
using Packs::DataManager::FieldVisitor;
using Packs::DataManager::RecordListSlot;
using Packs::DataManager::RecordSlot;
using Packs::DataManager::SavedRecord;
using Packs::DataManager::SavedStringSet;
using Packs::DataManager::SerializedColor;
using Packs::DataManager::BaseDataStorage::DataDict;

constexpr int kMixedKeys = 10000;
constexpr int kLevelResults = 200;
constexpr int kStageBlocks = 150;
// Each figure is the median of this many saves and as many fresh loads.
constexpr int kRuns = 7;

// The pattern must hold exactly one int conversion. Results longer than 63 characters would be
// cut.
std::string Numbered(const char* pattern, int number) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

// Names, quotes, escapes and text beyond ASCII, as players and the game write them.
std::string RandomText(std::mt19937& random) {
    // Each piece beyond ASCII is a complete UTF-8 sequence, so pieces joined in any order still
    // form valid UTF-8.
    static const char* const kPieces[] = {"a", "Z", "7", " ", "_", "\"", "\\", "\n", "\t", "\xC3\xA9", "\xE2\x82\xAC",
                                          "\xF0\x9F\x8E\xB1", "Ball", "Level"};
    // Counts pieces, not bytes. Zero is allowed, so empty strings go through the round trip too.
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
    std::string text;
    for (int n = length(random); n > 0; --n) text += kPieces[piece(random)];
    return text;
}

std::string RandomDay(std::mt19937& random) {
    // Days stop at 28 so that every month has them.
    std::uniform_int_distribution<int> month(1, 12), day(1, 28), year(2020, 2030);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month(random), day(random), year(random));
    return text;
}

// 10,000 keys of every simple kind, colours and day sets, the level results and a running game.
DataDict MakeProfile() {
    // The fixed seed gives the same profile on each run of the same build, which keeps timings and
    // file sizes comparable.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int32_t> anyInt(INT32_MIN, INT32_MAX);
    std::uniform_real_distribution<float> unit(0, 1);
    std::uniform_real_distribution<double> money(-1e6, 1e9);
    std::uniform_int_distribution<int> dayCount(0, 12);
    DataDict profile;
    for (int i = 0; i < kMixedKeys; ++i) {
        // The key's number picks the kind. 10,000 is 7 times 1428 plus 4, so the first four kinds
        // get 1429 keys each and the last three 1428.
        switch (i % 7) {
            // The comparison makes the value a bool; without it the random number itself would be
            // passed on and the key would not be a flag.
            case 0: profile.SetData(Numbered("Theme_%05d_Owned", i), (random() & 1) != 0); break;
            case 1: profile.SetData(Numbered("Mission_%05d_Progress", i), anyInt(random)); break;
            case 2: profile.SetData(Numbered("Volume_%05d", i), unit(random)); break;
            case 3: profile.SetData(Numbered("Money_%05d", i), money(random)); break;
            case 4: profile.SetData(Numbered("Name_%05d", i), RandomText(random)); break;
            case 5: {
                auto color = std::make_shared<SerializedColor>();
                color->r = unit(random);
                color->g = unit(random);
                color->b = unit(random);
                color->a = unit(random);
                // Handed over as a pointer to the base record, which is the form in which a
                // DataValue holds records of every type.
                profile.SetData(Numbered("Ball_%05d_Color", i), std::shared_ptr<SavedRecord>(color));
                break;
            }
            default: {
                // The count may be zero, so an empty set has to survive the round trip as well.
                auto days = std::make_shared<SavedStringSet>();
                for (int n = dayCount(random); n > 0; --n) days->values.insert(RandomDay(random));
                profile.SetData(Numbered("Paid_Days_%05d", i), std::shared_ptr<SavedRecord>(days));
                break;
            }
        }
    }
    using Tolvaris::GameComponents::MapResultSavedObject::AllLevelResultData;
    auto results = std::make_shared<AllLevelResultData>();
    // Level 0 stores (1, 40, 0) and level 199 stores (2, 3423, 199).
    for (int level = 0; level < kLevelResults; ++level)
        results->data.emplace_back(1 + level % 3, 40 + level * 17, level);
    profile.SetData("AllLevelResult", std::shared_ptr<SavedRecord>(results));

    using Tolvaris::GameComponents::GameStageDataObject::GameStageData;
    auto stage = std::make_shared<GameStageData>();
    stage->levelIndex = 57;
    // The first two values walk through rows of nine: 150 entries fill sixteen rows and six places
    // of the next. The last entry is {5, 16, 5, 314}.
    for (int i = 0; i < kStageBlocks; ++i) stage->mapData.push_back({i % 9, i / 9, 1 + i % 5, 1 + (i * 37) % 400});
    stage->ballCountRemain = 143;
    stage->bottomSpace = 3;
    stage->score = 2315;
    stage->maxScore = 6120;
    profile.SetData("GameStageData", std::shared_ptr<SavedRecord>(stage));
    return profile;
}

// A value as text that names every kind, field and bit, so that two values compare without
// trusting either file format's own reading or writing.
class Flattener : public FieldVisitor {
public:
    // Appends to the caller's string and keeps a reference to it, so the string must outlive the
    // visitor.
    explicit Flattener(std::string& out) : _out(out) {}

    // The leading letter marks the kind, so a true bool (B1) and an int of 1 (I1) do not compare
    // equal.
    void Bool(const char* name, bool& v) override { Put(name, v ? "B1" : "B0"); }
    void Int(const char* name, int32_t& v) override { Put(name, "I" + std::to_string(v)); }
    // The bits are written, not a decimal form, so a lost last digit shows. 1.0f becomes
    // F1065353216, and 0.0 differs from -0.0.
    void Float(const char* name, float& v) override { Put(name, "F" + std::to_string(std::bit_cast<uint32_t>(v))); }
    void Double(const char* name, double& v) override { Put(name, "D" + std::to_string(std::bit_cast<uint64_t>(v))); }
    // The length goes in front so that a semicolon or brace inside the text cannot pass for the
    // end of a field: "a;b" becomes S3:a;b.
    void String(const char* name, std::string& v) override { Put(name, "S" + std::to_string(v.size()) + ":" + v); }
    void Record(const char* name, RecordSlot& slot) override {
        Put(name, "");
        RecordText(slot.Get());
    }
    void RecordList(const char* name, RecordListSlot& list) override {
        // The size is written first, so an empty list reads [0;] and still differs from a missing
        // one.
        Put(name, "[" + std::to_string(list.Size()));
        for (size_t i = 0; i < list.Size(); ++i) RecordText(&list.At(i));
        _out += "]";
    }

    void RecordText(SavedRecord* record) {
        // A null record reads "null", while a record without fields reads as its type name and an
        // empty pair of braces.
        if (!record) {
            _out += "null";
            return;
        }
        _out += record->TypeName() + "{";
        // A string set is written straight from its values; other records list their own fields
        // through VisitFields, which calls back into this visitor and so handles nested records.
        if (auto* set = dynamic_cast<SavedStringSet*>(record)) {
            // Copied because String takes a changeable reference, which a set's elements do not
            // give.
            for (std::string value : set->values) String("", value);
        } else {
            record->VisitFields(*this);
        }
        _out += "}";
    }

private:
    void Put(const char* name, const std::string& value) {
        _out += name;
        _out += '=';
        _out += value;
        _out += ';';
    }

    std::string& _out;
};

std::string Flatten(const DataValue& value) {
    std::string out;
    Flattener flattener(out);
    // One overload for each kind a DataValue can hold. Simple values are taken by copy, since the
    // visitor's methods want changeable references. An empty value and a null record both read
    // "null".
    struct Visit {
        Flattener& f;
        void operator()(std::monostate) const { f.RecordText(nullptr); }
        void operator()(bool v) const { f.Bool("", v); }
        void operator()(int32_t v) const { f.Int("", v); }
        void operator()(float v) const { f.Float("", v); }
        void operator()(double v) const { f.Double("", v); }
        void operator()(std::string v) const { f.String("", v); }
        void operator()(const std::shared_ptr<SavedRecord>& r) const { f.RecordText(r.get()); }
    };
    std::visit(Visit{flattener}, value);
    return out;
}

// Keys missing on either side or holding another value; the first one goes to first.
int Mismatches(const DataDict& saved, const DataDict* loaded, std::string& first) {
    // With nothing loaded, every saved key counts as lost.
    if (!loaded) {
        if (first.empty()) first = "nothing loaded";
        return static_cast<int>(saved.Count());
    }
    int count = 0;
    // Only the first key ever noted is kept, also across runs, since the caller passes the same
    // string each time.
    const auto note = [&](const std::string& key) {
        ++count;
        if (first.empty()) first = key;
    };
    // This pass finds keys that are missing or changed, the next one keys that only the loaded
    // side has. No key is counted in both.
    for (const auto& [key, value] : saved.Entries()) {
        const auto found = loaded->Entries().find(key);
        if (found == loaded->Entries().end() || Flatten(found->second) != Flatten(value)) note(key);
    }
    for (const auto& [key, value] : loaded->Entries())
        if (!saved.Contains(key)) note(key);
    return count;
}

// Takes a copy to sort. Of seven values it returns the fourth, of an even count the upper of the
// middle two, and of none 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Milliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times one storage type. The kind names both the figures and the file, so the two storages write
// different files into the same folder.
template <class Storage>
std::vector<BenchFigure> RunStorage(const std::string& kind, const DataDict& profile) {
    const std::string prefix = "storage." + kind + ".";
    Storage saver;
    saver.fileName = "bench_profile." + kind;
    // The storage is filled once, outside the timing; the runs below save this same content again
    // and again.
    for (const auto& [key, value] : profile.Entries()) saver.SetData(key, value);

    std::vector<double> saves, loads;
    int mismatches = 0;
    std::string firstMismatch;
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        saver.SaveData(true);
        saves.push_back(Milliseconds(start));
        // A save that did not reach the disk keeps the storage marked changed.
        if (saver.DataChanged()) {
            // A failed save counts every key as lost and ends the runs. If it is the first one, no
            // load was timed and the load figure is 0.
            mismatches = static_cast<int>(profile.Count());
            firstMismatch = "the save failed";
            break;
        }
        // A new storage for each load, so that no value can come from memory instead of the file.
        Storage loader;
        loader.fileName = saver.fileName;
        start = Clock::now();
        loader.LoadData();
        loads.push_back(Milliseconds(start));
        // Keeps the worst run, so a single bad round trip is not hidden by later good ones.
        mismatches = std::max(mismatches, Mismatches(profile, loader.CurrentData(), firstMismatch));
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(saver.DataPath(), error);
    if (mismatches > 0)
        std::fprintf(stderr, "storage.%s: the round trip differs in %d keys, first %s\n", kind.c_str(), mismatches,
                     firstMismatch.c_str());
    return {
        {prefix + "save_ms", Median(saves), "ms"},
        {prefix + "load_ms", Median(loads), "ms"},
        {prefix + "file_kb", error ? 0 : static_cast<double>(bytes) / 1024, "KiB"},
        {prefix + "roundtrip_mismatches", static_cast<double>(mismatches), "keys"},
    };
}

}  // namespace

std::vector<BenchFigure> StorageBench() {
    // The log switch and the data path are global to the program; both are saved here and put back
    // at the end for whatever runs next.
    const bool logWasOn = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(false);
    const std::filesystem::path previousData = Platform::Application::PersistentDataPath();
    std::random_device device;
    // The random number keeps runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("brickvolley-storage-bench-" + std::to_string(device()));
    Platform::Application::SetPersistentDataPath(folder);
    BrickVolley::RegisterSavedRecordTypes();

    // One profile serves both formats, so their figures compare. It holds 10,002 keys: the mixed
    // ones, the level results and the stage.
    const DataDict profile = MakeProfile();
    std::vector<BenchFigure> figures = {{"storage.profile_keys", static_cast<double>(profile.Count()), "keys"}};
    for (BenchFigure& figure : RunStorage<Packs::DataManager::BaseDataStorage::JsonDataStorage>("json", profile))
        figures.push_back(std::move(figure));
    for (BenchFigure& figure : RunStorage<Packs::DataManager::BaseDataStorage::BinaryDataStorage>("binary", profile))
        figures.push_back(std::move(figure));

    std::error_code ignored;
    // A folder that cannot be removed does not cost the figures.
    std::filesystem::remove_all(folder, ignored);
    Platform::Application::SetPersistentDataPath(previousData);
    Platform::Log::SetEnabled(logWasOn);
    return figures;
}

}  // namespace Bench
