// The analytics events' debug echo and their way to the service.
#include "progression/AnalyticController.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/AnalyticsService.h"
#include "platform/device/LocalDateTime.h"

namespace Packs::Analytics {

namespace {
// The invariant culture's general date and time: MM/dd/yyyy HH:mm:ss.
std::string LocalTimeText() { return Platform::LocalDateTime::Now().Format("%m/%d/%Y %H:%M:%S"); }

// Puts integer parameters in the text form DebugLogEvent takes, keeping their order and any
// repeated names: {"level", 12} becomes {"level", "12"}.
AnalyticController::TextParameters AsText(const AnalyticController::IntParameters& parameters) {
    AnalyticController::TextParameters text;
    for (const auto& [name, value] : parameters) text.emplace_back(name, std::to_string(value));
    return text;
}
}  // namespace

// Evaluated again for each event, so a change of the player's switch applies from the next event
// on.
bool AnalyticController::Forwarding() { return EnableLog() && (!recordingOn || recordingOn->Value()); }

void AnalyticController::Setup() {
    Platform::Log::Info("AnalyticController Initializing!");
    // Must come before the LogEvent below: Forwarding reads this flag, and with it still false the
    // app-open event would be echoed but not sent.
    Initialized = true;
    LogEvent(Platform::AnalyticsService::kAppOpenEvent,
             TextParameters{{ParamLocalTime, LocalTimeText()}, {ParamAppVersionName, Platform::Application::Version()}});
    Platform::Log::Info("AnalyticController Initialized!");
}

// Each parameter ends with its own line break, so a and b with values 1 and 2 give "(a, 1)" right
// after the arrow and "(b, 2)" on the next line.
void AnalyticController::DebugLogEvent(const std::string& eventName, const TextParameters& parameters) {
    if (parameters.empty()) {
        Platform::Log::Info("[Analytics] EventName:" + eventName);
        return;
    }
    std::string text = "[Analytics] EventName:" + eventName + " => ";
    for (const auto& [name, value] : parameters) text += "(" + name + ", " + value + ")\n";
    Platform::Log::Info(text);
}

void AnalyticController::LogEvent(const std::string& eventName) {
    DebugLogEvent(eventName, {});
    if (Forwarding()) Platform::AnalyticsService::LogEvent(eventName);
}

void AnalyticController::LogEvent(const std::string& eventName, const TextParameters& parameters) {
    DebugLogEvent(eventName, parameters);
    // Tested after the echo, so an event held back from the service still shows in the debug log.
    if (!Forwarding()) return;
    std::vector<Platform::AnalyticsParameter> values;
    for (const auto& [name, value] : parameters) values.push_back({name, value});
    Platform::AnalyticsService::LogEvent(eventName, values);
}

// The text copy serves the echo alone; the service's list is built from the integers themselves.
void AnalyticController::LogEvent(const std::string& eventName, const IntParameters& parameters) {
    DebugLogEvent(eventName, AsText(parameters));
    if (!Forwarding()) return;
    std::vector<Platform::AnalyticsParameter> values;
    for (const auto& [name, value] : parameters) values.push_back({name, value});
    Platform::AnalyticsService::LogEvent(eventName, values);
}

// Naming the vector type selects the text overload, which does both the echo and the Forwarding
// test.
void AnalyticController::LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& value) {
    LogEvent(eventName, TextParameters{{parameterName, value}});
}

void AnalyticController::LogEvent(const std::string& eventName, const std::string& parameterName, int64_t value) {
    LogEvent(eventName, IntParameters{{parameterName, value}});
}

// The bracketed markers exist only in the echo, where a property passes as a pseudo event; the
// service gets the bare key.
void AnalyticController::SetUserProperty(const std::string& keyName, const std::string& value) {
    DebugLogEvent("[SetProperty]", {{"[Property]" + keyName, value}});
    if (Forwarding()) Platform::AnalyticsService::SetUserProperty(keyName, value);
}

}  // namespace Packs::Analytics
