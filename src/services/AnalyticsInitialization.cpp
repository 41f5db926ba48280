// The analytics dependency check, its answer taken on the main thread.
#include "services/AnalyticsInitialization.h"

#include <chrono>

#include "platform/core/Log.h"

namespace Packs::Analytics {

// Starts a dependency check that answers through a future, and polls it once a frame so that the
// event is raised from Update. Update or WaitForCheck, whichever comes first, takes the answer and
// hands it to OnChecked.
void AnalyticsInitialization::Init() {
    Platform::Log::Info("Checking the analytics service's dependencies");
    _check = Platform::AnalyticsService::CheckDependencies();
}

void AnalyticsInitialization::Update() {
    // A wait of zero seconds only polls, so an unfinished check never holds up the frame.
    if (!_check || _check->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    const Platform::AnalyticsDependencyStatus status = _check->get();
    // Emptied before OnChecked, so a listener that calls Init again keeps its new future.
    _check.reset();
    OnChecked(status);
}

void AnalyticsInitialization::WaitForCheck() {
    if (!_check) return;
    const Platform::AnalyticsDependencyStatus status = _check->get();
    _check.reset();
    OnChecked(status);
}

void AnalyticsInitialization::OnChecked(Platform::AnalyticsDependencyStatus status) {
    if (status == Platform::AnalyticsDependencyStatus::Available) {
        onInitialized.Invoke();
        return;
    }
    Platform::Log::Error("Could not resolve all analytics service dependencies: " +
                         Platform::AnalyticsService::StatusName(status));
}

}  // namespace Packs::Analytics
