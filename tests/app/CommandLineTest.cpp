// The executable's exit statuses for runs and for bad usage.
#include <gtest/gtest.h>

#include <string>

#include "support/TestWorld.h"

using TestSupport::RunBrickVolley;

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
    EXPECT_EQ(RunBrickVolley("--headless --frames 1 --scene Nowhere" + dataDir, &output), 2);
    EXPECT_NE(output.find("unknown scene 'Nowhere'"), std::string::npos);
}
