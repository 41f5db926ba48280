// The analytics start-up: the dependency check's answer raises onInitialized on the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "services/AnalyticsInitialization.h"
#include "support/TestWorld.h"

using Packs::Analytics::AnalyticsInitialization;

namespace {
// Steps until the check answered, which the service may take its time over. Bounded by the
// clock, not by a count of steps: an optimised build steps faster than a worker starts.
void StepUntilChecked(TestSupport::TestWorld& world, const bool& answered, const Platform::LogCapture& log) {
    auto failed = [&] {
        return std::any_of(log.Lines().begin(), log.Lines().end(),
                           [](const Platform::LogLine& l) { return l.level == Platform::LogLevel::Error; });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answered && !failed() && std::chrono::steady_clock::now() < deadline) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}  // namespace

TEST(AnalyticsInitialization, AnAvailableServiceRaisesOnInitializedOnce) {
    TestSupport::TestWorld world;
    Platform::LogCapture log;
    auto& init = world.Create("Analytics").AddComponent<AnalyticsInitialization>();
    int raised = 0;
    bool answered = false;
    // Bound before the first step, so the handler is in place while the answer is awaited.
    init.onInitialized.Bind([&] {
        ++raised;
        answered = true;
    });
    StepUntilChecked(world, answered, log);
    // The wait stops at the first raise. These extra steps give a second one time to show, so the
    // count of 1 really means once.
    world.Step(3);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(log.Contains("Checking the analytics service's dependencies"));
}

TEST(AnalyticsInitialization, AFailedCheckIsLoggedAndRaisesNothing) {
    TestSupport::TestWorld world;
    Platform::LogCapture log;
    Platform::Application::SetPersistentDataPath(world.DataFolder() / "gone");
    // Removed after the path is set, so the check meets a data folder that does not exist, which
    // the expected error names as UnavailableDataFolder.
    std::filesystem::remove_all(world.DataFolder() / "gone");
    auto& init = world.Create("Analytics").AddComponent<AnalyticsInitialization>();
    bool answered = false;
    init.onInitialized.Bind([&] { answered = true; });
    StepUntilChecked(world, answered, log);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "Could not resolve all analytics service dependencies: UnavailableDataFolder"));
}
