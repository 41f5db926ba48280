// The analytics controller: its debug echo, the release-build rule, the player's switch, and the
// lines the service stand-in writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "data/JsonDataStorage.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/AnalyticsService.h"
#include "progression/AnalyticController.h"
#include "support/TestWorld.h"

using Packs::Analytics::AnalyticController;

namespace {

// Checks the analytics controller at its two outputs: the echo in the log, and the JSON lines the
// service writes to a file in the test's data folder. Echo tests use a plain controller. File
// tests use a fixture that turns the debug build off and wires the player's switch, and they must
// call Setup before an event can reach the file. When the switch is on, Setup itself records the
// app-open event, so a test's own events start at index 1.
std::filesystem::path AnalyticsFile(const TestSupport::TestWorld& world) {
    return world.DataFolder() / Platform::AnalyticsService::kFileName;
}

// Flushes first, so that events logged just before the call are in the file. A file that does not
// exist gives an empty list because the stream fails to open, while a line that is not valid JSON
// makes parse throw and fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    Platform::AnalyticsService::Flush();
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Members are destroyed in reverse order, so the controller goes before the recording switch it
// points to, and the switch before its storage.
struct ReleaseController : ::testing::Test {
    ReleaseController() {
        controller.debugBuild = false;
        storage.fileName = "settings.json";
        recording.SetName("AnalyticsOn");
        // With a default of true, a test that never touches the switch records events; only an
        // explicit SetValue(false) stops them.
        recording.defaultValue = true;
        recording.sourceData.objTarget = &storage;
        controller.recordingOn = &recording;
    }
    TestSupport::TestWorld world;
    Platform::LogCapture log;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    Packs::DataManager::SavedDataBoolObject recording;
    AnalyticController controller;
};

TEST(AnalyticController, NamedEventsCarryTheirNumbersInTheName) {
    TestSupport::TestWorld world;
    Platform::LogCapture log;
    AnalyticController controller;
    controller.LogCompleteLevel(7);
    // A negative second number keeps its minus sign, so 3 and -2 give session_start_3_D-2.
    controller.LogSessionStart(3, -2);
    controller.LogShare();
    controller.LogOpenRateLink();
    controller.LogOpenMoreGame();
    EXPECT_TRUE(log.Contains("[Analytics] EventName:complete_level_7"));
    EXPECT_TRUE(log.Contains("[Analytics] EventName:session_start_3_D-2"));
    EXPECT_TRUE(log.Contains("[Analytics] EventName:share"));
    EXPECT_TRUE(log.Contains("[Analytics] EventName:open_rate_link"));
    EXPECT_TRUE(log.Contains("[Analytics] EventName:open_more_game"));
}

TEST(AnalyticController, EchoListsParametersOnlyWhenThereAreAny) {
    TestSupport::TestWorld world;
    Platform::LogCapture log;
    AnalyticController controller;
    // The parameter type is spelled out because LogEvent also takes IntParameters, and bare empty
    // braces would not say which one is meant.
    controller.LogEvent("plain", AnalyticController::TextParameters{});
    controller.LogEvent("texts", AnalyticController::TextParameters{{"a", "x"}, {"b", "y"}});
    controller.LogEvent("number", "count", int64_t{-42});
    controller.SetUserProperty("tier", "gold");
    EXPECT_TRUE(log.Contains("[Analytics] EventName:plain"));
    // Each pair is written as (key, value) with its own line break, the last one included, and the
    // arrow appears only when there are pairs.
    EXPECT_TRUE(log.Contains("[Analytics] EventName:texts => (a, x)\n(b, y)\n"));
    EXPECT_TRUE(log.Contains("[Analytics] EventName:number => (count, -42)\n"));
    EXPECT_TRUE(log.Contains("[Analytics] EventName:[SetProperty] => ([Property]tier, gold)\n"));
}

TEST(AnalyticController, ADebugBuildOnlyEchoesEvenAfterSetup) {
    TestSupport::TestWorld world;
    Platform::LogCapture log;
    AnalyticController controller;
    controller.debugBuild = true;
    controller.Setup();
    controller.LogCompleteLevel(1);
    // Setup runs to its end in a debug build as well; what stays off is EnableLog, so Initialized
    // alone does not mean that events are recorded.
    EXPECT_TRUE(controller.Initialized);
    EXPECT_FALSE(controller.EnableLog());
    EXPECT_TRUE(log.Contains("AnalyticController Initializing!"));
    EXPECT_TRUE(log.Contains("AnalyticController Initialized!"));
    // The local_time value changes with each run, so the expected text stops just before it and
    // rfind at position 0 tests for a line that starts this way.
    const std::string echo = "[Analytics] EventName:" + std::string(Platform::AnalyticsService::kAppOpenEvent) + " => (local_time, ";
    EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(),
                            [&](const Platform::LogLine& l) { return l.text.rfind(echo, 0) == 0; }));
    // Without the flush, a line still waiting to be written could appear after the check and go
    // unnoticed.
    Platform::AnalyticsService::Flush();
    EXPECT_FALSE(std::filesystem::exists(AnalyticsFile(world)));
}

TEST_F(ReleaseController, EventsBeforeSetupAreNotKeptForLater) {
    controller.LogCompleteLevel(4);
    controller.Setup();
    controller.LogCompleteLevel(5);
    const auto lines = ReadLines(AnalyticsFile(world));
    // The two lines are the app-open event and level 5. Level 4 came before Setup and is dropped,
    // not queued.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], Platform::AnalyticsService::kAppOpenEvent);
    EXPECT_TRUE(std::regex_match(lines[0]["parameters"]["local_time"].get<std::string>(),
                                 std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")));
    EXPECT_TRUE(lines[0]["parameters"].contains("app_version_name"));
    EXPECT_EQ(lines[1]["event"], "complete_level_5");
    // An event without parameters leaves the key out instead of writing an empty object.
    EXPECT_FALSE(lines[1].contains("parameters"));
}

TEST_F(ReleaseController, ParametersKeepTheirKindAndOrder) {
    controller.Setup();
    controller.LogEvent("score", AnalyticController::IntParameters{{"points", 1200}, {"stars", 3}});
    controller.SetUserProperty("mode", "classic");
    const auto lines = ReadLines(AnalyticsFile(world));
    // One line each for app-open, the score event and the user property, which is why the checks
    // below use indexes 1 and 2.
    ASSERT_EQ(lines.size(), 3u);
    // Comparing with an int also checks the kind: a value stored as the text "1200" would not be
    // equal.
    EXPECT_EQ(lines[1]["parameters"]["points"], 1200);
    EXPECT_EQ(lines[1]["parameters"].begin().key(), "points");
    EXPECT_EQ(lines[2]["property"], "mode");
    EXPECT_EQ(lines[2]["value"], "classic");
}

TEST_F(ReleaseController, TheSwitchOffWritesNoFileAtAll) {
    recording.SetValue(false);
    controller.Setup();
    controller.LogCompleteLevel(2);
    controller.SetUserProperty("a", "b");
    // The switch governs the file only; the echo still appears while it is off.
    EXPECT_TRUE(log.Contains("[Analytics] EventName:complete_level_2"));
    Platform::AnalyticsService::Flush();
    EXPECT_FALSE(std::filesystem::exists(AnalyticsFile(world)));
    // Back on: recording starts with the next event.
    recording.SetValue(true);
    controller.LogCompleteLevel(3);
    const auto lines = ReadLines(AnalyticsFile(world));
    // Setup ran while the switch was off, so its app-open event is lost for good and level 3 is
    // the only line. Turning the switch on needs no second Setup.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "complete_level_3");
}

TEST(AnalyticsService, LinesGoToTheDataFolderOfTheMomentInOrder) {
    TestSupport::TestWorld world;
    for (int i = 0; i < 200; ++i) Platform::AnalyticsService::LogEvent("e" + std::to_string(i));
    const auto lines = ReadLines(world.DataFolder() / Platform::AnalyticsService::kFileName);
    ASSERT_EQ(lines.size(), 200u);
    // Each name carries its own index, so a lost, doubled or swapped line shows up at the position
    // where it happened.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(lines[i]["event"], "e" + std::to_string(i));
    EXPECT_TRUE(lines[0].contains("time"));
}

TEST(AnalyticsService, DependencyCheckAnswersFromTheDataFolder) {
    TestSupport::TestWorld world;
    EXPECT_EQ(Platform::AnalyticsService::CheckDependencies().get(), Platform::AnalyticsDependencyStatus::Available);
    Platform::Application::SetPersistentDataPath(world.DataFolder() / "missing" / "deeper");
    // Removing the folder after the path is set leaves the path pointing at nothing, even if
    // setting it created the folder.
    std::filesystem::remove_all(world.DataFolder() / "missing");
    EXPECT_EQ(Platform::AnalyticsService::CheckDependencies().get(),
              Platform::AnalyticsDependencyStatus::UnavailableDataFolder);
}

}  // namespace
