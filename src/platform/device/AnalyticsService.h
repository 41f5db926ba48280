// The stand-in for the phone's analytics service: events and user properties as JSON lines in a
// file of the data folder, appended by a worker thread so that no frame waits for the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t> value;
};

// What the dependency check reports.
enum class AnalyticsDependencyStatus { Available, UnavailableDataFolder };

class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // The service's predefined name of the app-open event.
    static constexpr const char* kAppOpenEvent = "app_open";

    // Queue one line for the file of the data folder at the time of the call; the file is made on
    // the first line, so a run that records nothing leaves no file.
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
    static void SetUserProperty(const std::string& key, const std::string& value);
    // An answer to poll on the main thread, as the service's own check gives; the stand-in's is
    // ready at once.
    static std::future<AnalyticsDependencyStatus> CheckDependencies();
    static std::string StatusName(AnalyticsDependencyStatus status);

    // While discarding, events and user properties are dropped, never queued: they come from play
    // that is taken back (the headless player's trial turns).
    static void DiscardEvents(bool discard);

    // Blocks until every queued line is written (at quit, and in tests); lines that could not be
    // written are counted, never retried.
    static void Flush();
    static int FailedWrites();
};

}  // namespace Platform
