// At the first frame asks the analytics service to check its dependencies, and raises
// onInitialized on the main thread when the service is usable.
#pragma once

#include <future>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/device/AnalyticsService.h"

namespace Packs::Analytics {

class AnalyticsInitialization : public Platform::Component {
public:
    void Start() override { Init(); }
    void Update() override;
    void Init();
    // Blocks until a running check answers and handles it now (a headless game cannot wait frames
    // for it without changing its course); nothing when no check runs.
    void WaitForCheck();

    Platform::BoundEvent<> onInitialized;  // the service is usable

private:
    void OnChecked(Platform::AnalyticsDependencyStatus status);

    std::optional<std::future<Platform::AnalyticsDependencyStatus>> _check;  // while it runs
};

}  // namespace Packs::Analytics
