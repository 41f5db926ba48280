// The executable's exit statuses for runs and for bad usage.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestWorld.h"

using TestSupport::RunBrickVolley;

// Each test hands an argument string to RunBrickVolley and compares the status it returns: 0 for a
// run that ends normally, 2 for arguments that are refused. Where the wording matters, the
// captured output is searched as well. Every run but the one with the unknown option gets a
// temporary data folder, which also lets the tests look at the preferences a run leaves behind.
TEST(CommandLine, HeadlessFramesRunAndExitCleanly) {
    TestSupport::TempFolder data;
    EXPECT_EQ(RunBrickVolley("--headless --frames 30 --log-off --data-dir " + data.Path().string()), 0);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.json"));
}

TEST(CommandLine, BadUsageExitsWithTwo) {
    TestSupport::TempFolder data;
    const std::string dataDir = " --data-dir " + data.Path().string();
    std::string output;
    EXPECT_EQ(RunBrickVolley("--no-such-option", &output), 2);
    EXPECT_NE(output.find("--no-such-option"), std::string::npos);
    EXPECT_EQ(RunBrickVolley("--headless --frames -3" + dataDir), 2);
    // The option itself is well formed here; the status is still 2 because its value names no
    // scene.
    EXPECT_EQ(RunBrickVolley("--headless --frames 1 --scene Nowhere" + dataDir, &output), 2);
    EXPECT_NE(output.find("unknown scene 'Nowhere'"), std::string::npos);
}

TEST(CommandLine, ALanguageCodeIsKeptAsThePlayersChoiceAndAnUnknownOneRefused) {
    TestSupport::TempFolder data;
    const std::string dataDir = " --data-dir " + data.Path().string();
    EXPECT_EQ(RunBrickVolley("--headless --frames 2 --log-off --language vi" + dataDir), 0);
    std::ifstream prefs(data.Path() / "prefs.json");
    const nlohmann::json stored = nlohmann::json::parse(prefs, nullptr, false);
    // The preference holds the language's name, not the code given: vi is stored as Vietnamese.
    EXPECT_EQ(stored.value("CurrentLanguage", ""), "Vietnamese") << stored.dump();
    std::string output;
    EXPECT_EQ(RunBrickVolley("--headless --frames 1 --language xx" + dataDir, &output), 2);
    EXPECT_NE(output.find("'xx' is not a language code"), std::string::npos) << output;
}
