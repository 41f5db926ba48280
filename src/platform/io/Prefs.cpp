// Preferences kept as one JSON object; each value keeps its kind (integer, float, string).
#include "platform/io/Prefs.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace Platform {

namespace {
struct PrefsState {
    nlohmann::json values = nlohmann::json::object();
    std::filesystem::path file;
    EventToken pauseToken = 0;
    EventToken quitToken = 0;
    bool open = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

void KeepDamagedAside(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::rename(file, file.string() + ".damaged", ignored);
}
}  // namespace

void Prefs::Open(const std::filesystem::path& folder) {
    Close();
    PrefsState& state = State();
    state.file = folder / kFileName;
    state.values = nlohmann::json::object();
    if (const auto text = ReadFile(state.file)) {
        nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
        if (parsed.is_object()) {
            state.values = std::move(parsed);
        } else {
            Log::Error("The preference file is damaged; starting with empty preferences");
            KeepDamagedAside(state.file);
        }
    }
    state.pauseToken = Application::OnPause().Subscribe([](bool paused) {
        if (paused) Save();
    });
    state.quitToken = Application::OnQuit().Subscribe([] { Save(); });
    state.open = true;
}

void Prefs::Close() {
    PrefsState& state = State();
    if (!state.open) return;
    Application::OnPause().Unsubscribe(state.pauseToken);
    Application::OnQuit().Unsubscribe(state.quitToken);
    state.open = false;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const auto& values = State().values;
    auto it = values.find(key);
    return it != values.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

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

void Prefs::SetInt(const std::string& key, int value) { State().values[key] = value; }
void Prefs::SetFloat(const std::string& key, float value) { State().values[key] = static_cast<double>(value); }
void Prefs::SetString(const std::string& key, const std::string& value) { State().values[key] = value; }
bool Prefs::HasKey(const std::string& key) { return State().values.contains(key); }
void Prefs::DeleteKey(const std::string& key) { State().values.erase(key); }
void Prefs::DeleteAll() { State().values = nlohmann::json::object(); }

bool Prefs::Save() {
    PrefsState& state = State();
    if (state.file.empty()) return false;
    std::string error;
    if (!WriteFileAtomic(state.file, state.values.dump(2), &error)) {
        Log::Error("Cannot save the preferences: " + error);
        return false;
    }
    return true;
}

}  // namespace Platform
