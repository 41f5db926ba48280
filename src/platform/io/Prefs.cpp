// Preferences kept as one JSON object; each value keeps its kind (integer, float, string).
#include "platform/io/Prefs.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/io/Files.h"
#include "platform/io/JsonFile.h"

namespace Platform {

namespace {
// Preferences are a flat object of short values.
constexpr uint64_t kMaxPrefsBytes = uint64_t{1} << 20;
// A flat object has depth 1, so ordinary preferences stay far below this.
constexpr int kMaxPrefsDepth = 8;

// What a background write left for the main thread to report.
struct BackgroundFailure {
    // Guards error, which the worker thread sets and a later save reads and clears.
    std::mutex mutex;
    std::string error;
};

struct PrefsState {
    nlohmann::json values = nlohmann::json::object();
    std::filesystem::path file;
    ScopedConnection savesAtPause;  // while open
    ScopedConnection savesAtQuit;   // while open
    bool open = false;
    bool savingOff = false;  // the file exists but could not be read: it is never overwritten
    std::string savingOffReason;  // said by every save while savingOff
    std::string lastSaveProblem;  // of the last Save; empty after a good one
    bool savesHeld = false;  // a stretch of play that will be taken back is running
    std::shared_ptr<BackgroundFailure> background = std::make_shared<BackgroundFailure>();
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Clearing the text makes each failure appear in the log once. A second failure before the next
// save replaces the first.
void ReportBackgroundFailure(BackgroundFailure& failure) {
    std::lock_guard lock(failure.mutex);
    if (failure.error.empty()) return;
    Log::Error("Cannot save the preferences: " + failure.error);
    failure.error.clear();
}

void KeepDamagedAside(const std::filesystem::path& link) {
    // The damaged file itself goes aside; behind a link it keeps its name too, for the next save.
    const std::filesystem::path file = WriteTargetOf(link).value_or(link);
    std::string error;
    const auto aside = file == link ? MoveAside(file, "damaged", &error) : CopyAside(file, "damaged", &error);
    if (aside) Log::Warning("Damaged preference file kept as " + aside->string());
    else Log::Error("Cannot move the damaged preference file " + file.string() + " aside: " + error);
}
}  // namespace

void Prefs::Open(const std::filesystem::path& folder) {
    Close();
    PrefsState& state = State();
    state.file = folder / kFileName;
    state.values = nlohmann::json::object();
    state.savingOff = false;
    state.savingOffReason.clear();
    state.lastSaveProblem.clear();
    // Saves killed half-way leave their temporary files beside the file.
    if (const int removed = RemoveTemporaryFilesOf(WriteTargetOf(state.file).value_or(state.file)); removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " unfinished save(s) of " + state.file.string());
    state.savesHeld = false;
    const FileRead read = ReadFileChecked(state.file, kMaxPrefsBytes);
    if (read.status == FileReadStatus::Unreadable) {
        state.savingOff = true;
        state.savingOffReason = "Cannot read the preference file " + state.file.string() + " (" + read.error +
                                "); it is kept and the preferences are not saved in this run";
        Log::Error(state.savingOffReason);
    } else if (read.Ok()) {
        std::string error;
        std::optional<nlohmann::json> parsed = ParseJson(read.bytes, error, kMaxPrefsDepth);
        if (parsed && parsed->is_object()) {
            state.values = std::move(*parsed);
        } else {
            Log::Error("The preference file is damaged; starting with empty preferences");
            KeepDamagedAside(state.file);
        }
    }
    state.savesAtPause = Connect(Application::OnPause(), [](bool paused) {
        if (paused) Save();
    });
    state.savesAtQuit = Connect(Application::OnQuit(), [] { Save(); });
    state.open = true;
}

void Prefs::Close() {
    PrefsState& state = State();
    if (!state.open) return;
    state.savesAtPause.Reset();
    state.savesAtQuit.Reset();
    state.open = false;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end() || !it->is_number_integer()) return defaultValue;
    // An integer the file holds beyond int's range is not this key's value.
    if (it->is_number_unsigned()) return it->get<uint64_t>() <= INT32_MAX ? it->get<int>() : defaultValue;
    const int64_t wide = it->get<int64_t>();
    return wide >= INT32_MIN && wide <= INT32_MAX ? static_cast<int>(wide) : defaultValue;
}

// An integer in the file, such as 2, is another kind and gives the default. SetFloat with 2 stores
// a floating-point value, written as 2.0, so it reads back.
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    const auto& values = State().values;
    auto it = values.find(key);
    return it != values.end() && it->is_number_float() ? it->get<float>() : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto& values = State().values;
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

// The setters and deletions change only the values in memory; the file follows at the next save.
void Prefs::SetInt(const std::string& key, int value) { State().values[key] = value; }
void Prefs::SetFloat(const std::string& key, float value) { State().values[key] = static_cast<double>(value); }
void Prefs::SetString(const std::string& key, const std::string& value) { State().values[key] = value; }
bool Prefs::HasKey(const std::string& key) { return State().values.contains(key); }
void Prefs::DeleteKey(const std::string& key) { State().values.erase(key); }
void Prefs::DeleteAll() { State().values = nlohmann::json::object(); }

bool Prefs::Save() {
    PrefsState& state = State();
    if (state.file.empty()) return false;
    if (state.savingOff) {
        state.lastSaveProblem = state.savingOffReason;
        return false;
    }
    if (state.savesHeld) return true;
    // A handed-over write must not land after this newer one.
    BackgroundWriter::Flush();
    ReportBackgroundFailure(*state.background);
    std::string error;
    if (!WriteFileAtomic(state.file, state.values.dump(2), &error)) {
        state.lastSaveProblem = "Cannot save the preferences: " + error;
        Log::Error(state.lastSaveProblem);
        return false;
    }
    state.lastSaveProblem.clear();
    return true;
}

std::string Prefs::LastSaveProblem() { return State().lastSaveProblem; }

void Prefs::SaveSoon() {
    PrefsState& state = State();
    if (state.file.empty() || state.savingOff || state.savesHeld) return;
    ReportBackgroundFailure(*state.background);
    BackgroundWriter::Post(state.file.string(), [file = state.file, bytes = state.values.dump(2), failure = state.background] {
        std::string error;
        if (WriteFileAtomic(file, bytes, &error)) return;
        std::lock_guard lock(failure->mutex);
        failure->error = error;
    });
}

std::string Prefs::Snapshot() { return State().values.dump(); }

void Prefs::Restore(const std::string& snapshot) {
    nlohmann::json values = nlohmann::json::parse(snapshot, nullptr, false);
    // Only a snapshot of ours comes here; anything else leaves the store as it is.
    if (values.is_object()) State().values = std::move(values);
}

void Prefs::HoldSaves(bool held) { State().savesHeld = held; }

}  // namespace Platform
