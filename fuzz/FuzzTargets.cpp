// The fuzzed readers of outside data, with what each input must keep true.
#include "FuzzTargets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "board/MapReader.h"
#include "data/BinaryDataStorage.h"
#include "data/DataFileDump.h"
#include "data/JsonDataStorage.h"
#include "data/RecordJson.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/io/nrbf/GraphJson.h"
#include "platform/io/nrbf/GraphReader.h"
#include "scenes/SavedDataAssets.h"

namespace BrickVolley::Fuzz {

namespace {
// Feeds raw input bytes to the readers of maps, saved data and preferences. Each target calls
// Quiet first for the process-wide set-up, then runs its reader and returns 0. A refused input is
// a normal outcome; Require aborts only when a promise is broken, such as a save that does not
// load again. AllTargets lists the same functions under their names.
std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A broken promise is a crash, so that the fuzzer keeps the input.
void Require(bool condition) {
    if (!condition) std::abort();
}

void Quiet() {
    // A local static is initialised once, on the first call, so later inputs skip the set-up and
    // the record types are registered before any reader runs.
    static const bool once = [] {
        Platform::Log::SetEnabled(false);
        BrickVolley::RegisterSavedRecordTypes();
        return true;
    }();
    (void)once;
}

// The JSON data file's text for a dictionary, as the JSON storage writes it.
std::string JsonText(const Packs::DataManager::BaseDataStorage::DataDict& dict) {
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : dict.Entries()) entries[key] = Packs::DataManager::ValueToTaggedJson(value);
    // Fuzzed strings may hold invalid UTF-8, on which dump would throw by default; the replace
    // handler writes U+FFFD in its place.
    return nlohmann::json{{"_dict", std::move(entries)}}.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

int MapReader(const uint8_t* data, size_t size) {
    Quiet();
    const auto result = Tolvaris::GameComponents::MapStore::MapReader::Read(std::string_view(reinterpret_cast<const char*>(data), size));
    // The score is computed only to run that code over whatever map was accepted; its value does
    // not matter.
    if (result.HasMap()) (void)result.Map()->MaxScore();
    return 0;
}

int Nrbf(const uint8_t* data, size_t size) {
    Quiet();
    const std::optional<Platform::Nrbf::Graph> graph = Platform::Nrbf::ReadGraph(Bytes(data, size));
    if (graph) (void)Platform::Nrbf::GraphToJson(*graph);
    std::string error;
    (void)Packs::DataManager::BaseDataStorage::ParseBinaryDataFile(Bytes(data, size), error);
    (void)Packs::DataManager::DumpDataFile(Bytes(data, size), error);
    return 0;
}

int JsonData(const uint8_t* data, size_t size) {
    Quiet();
    std::string error;
    const auto dict = Packs::DataManager::BaseDataStorage::ParseJsonDataFile(Bytes(data, size), error);
    // A refused file must come with a reason. error starts empty, so any text in it comes from
    // this parse.
    Require(dict || !error.empty());
    (void)Packs::DataManager::DumpJsonDataFile(Bytes(data, size), error);
    return 0;
}

int Prefs(const uint8_t* data, size_t size) {
    Quiet();
    // Made on the first input and reused by later ones; the process id keeps parallel fuzzers
    // apart.
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("brickvolley-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    std::error_code ignored;
    // Files left by the previous input would change what this one does, and a crash could then not
    // be repeated from its input alone.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) std::filesystem::remove(entry.path(), ignored);
    Require(Platform::WriteFileAtomic(folder / Platform::Prefs::kFileName, Bytes(data, size)));
    Platform::Prefs::Open(folder);
    (void)Platform::Prefs::GetInt("Volume_On");
    (void)Platform::Prefs::GetFloat("speed");
    (void)Platform::Prefs::GetString("CurrentLanguage");
    Platform::Prefs::SetInt("Volume_On", 1);
    // Whatever the file held, the preferences can be saved and read back.
    Require(Platform::Prefs::Save());
    Platform::Prefs::Open(folder);
    Require(Platform::Prefs::GetInt("Volume_On") == 1);
    Platform::Prefs::Close();
    return 0;
}

int SaveRoundTrip(const uint8_t* data, size_t size) {
    Quiet();
    using namespace Packs::DataManager::BaseDataStorage;
    const std::string input = Bytes(data, size);
    std::string error;
    // The first byte picks the reader: '{' means JSON, while anything else, including empty input
    // or JSON after a space, goes to the binary one.
    const bool json = !input.empty() && input.front() == '{';
    const auto first = json ? ParseJsonDataFile(input, error) : ParseBinaryDataFile(input, error);
    if (!first) return 0;
    // What loaded is saved; the save loads; saving that again gives the same bytes.
    const std::optional<std::string> saved = EncodeBinaryDataFile(*first, error);
    Require(saved.has_value());
    const auto second = ParseBinaryDataFile(*saved, error);
    Require(second != nullptr);
    Require(second->Count() == first->Count());
    // Compared with the first save and not with the input, which may be JSON. A failed encode
    // gives an empty optional, which differs from saved and so aborts too.
    Require(EncodeBinaryDataFile(*second, error) == saved);
    const auto third = ParseJsonDataFile(JsonText(*first), error);
    // Only the count is compared, because JsonText may have replaced invalid characters in the
    // values.
    Require(third != nullptr && third->Count() == first->Count());
    return 0;
}

const std::vector<NamedTarget>& AllTargets() {
    static const std::vector<NamedTarget> targets = {
        {"map_reader", MapReader}, {"nrbf", Nrbf}, {"json_data", JsonData}, {"prefs", Prefs}, {"save_roundtrip", SaveRoundTrip},
    };
    return targets;
}

}  // namespace BrickVolley::Fuzz
