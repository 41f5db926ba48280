// Every analytics event goes through this asset: echoed to the debug log, and handed to the
// analytics service only in release builds, after Setup, and while the player allows recording.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/SavedDataObjects.h"
#include "platform/core/Asset.h"

namespace Packs::Analytics {

class AnalyticController : public Platform::Asset {
public:
    static constexpr const char* ParamLocalTime = "local_time";
    static constexpr const char* ParamAppVersionName = "app_version_name";
#ifdef NDEBUG
    static constexpr bool kDebugBuild = false;
#else
    static constexpr bool kDebugBuild = true;
#endif

    using TextParameters = std::vector<std::pair<std::string, std::string>>;
    using IntParameters = std::vector<std::pair<std::string, int64_t>>;

    // Marks the controller ready and sends the app-open event; each run sends another.
    void Setup();
    // False in a debug build; otherwise Initialized.
    bool EnableLog() const { return !debugBuild && Initialized; }

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const TextParameters& parameters);
    void LogEvent(const std::string& eventName, const IntParameters& parameters);
    void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value);
    void LogEvent(const std::string& eventName, const std::string& parameterName, int64_t value);
    void SetUserProperty(const std::string& keyName, const std::string& value);

    void LogShare() { LogEvent("share"); }
    void LogOpenRateLink() { LogEvent("open_rate_link"); }
    void LogCompleteLevel(int levelIndex) { LogEvent("complete_level_" + std::to_string(levelIndex)); }
    void LogOpenMoreGame() { LogEvent("open_more_game"); }
    void LogSessionStart(int sessionCount, int day) {
        LogEvent("session_start_" + std::to_string(sessionCount) + "_D" + std::to_string(day));
    }

    // "[Analytics] EventName:" with the name, and the parameters after " => " when there are any.
    static void DebugLogEvent(const std::string& eventName, const TextParameters& parameters);

    bool Initialized = false;       // set by Setup; never stored
    bool debugBuild = kDebugBuild;  // the build's kind; tests of the release path clear it
    // The player's switch in the settings: while false, nothing reaches the service. Unset: on.
    DataManager::SavedDataBoolObject* recordingOn = nullptr;

private:
    bool Forwarding();
};

}  // namespace Packs::Analytics
