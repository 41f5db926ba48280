// The executable's exit statuses for runs and for bad usage.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestWorld.h"

using TestSupport::RunBrickVolley;

// Finding prefs.json in the given folder shows that --data-dir is honoured and that even a short
// headless run writes its preferences.
TEST(CommandLine, HeadlessFramesRunAndExitCleanly) {
    TestSupport::TempFolder data;
    EXPECT_EQ(RunBrickVolley("--headless --frames 30 --log-off --data-dir " + data.Path().string()), 0);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.json"));
}

// Bad usage covers an unknown option, a number out of range and a scene name that does not exist.
// Two of the runs also check that the output names the offending word.
TEST(CommandLine, BadUsageExitsWithTwo) {
    TestSupport::TempFolder data;
    // The leading space lets this be appended straight to any argument string.
    const std::string dataDir = " --data-dir " + data.Path().string();
    std::string output;
    EXPECT_EQ(RunBrickVolley("--no-such-option", &output), 2);
    EXPECT_NE(output.find("--no-such-option"), std::string::npos);
    EXPECT_EQ(RunBrickVolley("--headless --frames -3" + dataDir), 2);
    EXPECT_EQ(RunBrickVolley("--headless --frames 1 --scene Nowhere" + dataDir, &output), 2);
    EXPECT_NE(output.find("unknown scene 'Nowhere'"), std::string::npos);
}

// Each bad number must end the run with status 2 and one exact line naming the option, the value
// and what is accepted. A change to a limit or to the wording therefore has to be made here as
// well.
TEST(CommandLine, NumericOptionsHaveRangesAndReadableMessages) {
    TestSupport::TempFolder data;
    const std::string dataDir = " --data-dir " + data.Path().string();
    // 309 nines are beyond the largest double as well as every built-in integer type, so the value
    // cannot be read by way of either. The expected message quotes only the first digits and gives
    // the length.
    const std::string digits309(309, '9');
    struct Case {
        std::string arguments;
        std::string message;  // the whole first line of the output
    };
    // Several values sit right beside a limit: 1000001 is one past the highest frame count, and
    // 18446744073709551616 is one past the largest unsigned 64-bit seed. 2147483647 still fits a
    // 32-bit int, so it must be refused by the option's own range. 1e3 is refused for its form,
    // although its value would be in range.
    const Case cases[] = {
        {"--headless --frames 2147483647", "--frames: '2147483647' is outside 0 to 1000000"},
        {"--headless --frames 1000001", "--frames: '1000001' is outside 0 to 1000000"},
        {"--headless --frames -3", "--frames: '-3' is outside 0 to 1000000"},
        {"--headless --frames 1e3", "--frames: '1e3' is not a whole number"},
        {"--headless --frames " + digits309, "--frames: '99999999999999999999...' (309 characters) is outside 0 to 1000000"},
        {"--headless --level 0", "--level: '0' is outside 1 to 2147483647"},
        {"--headless --seed -1", "--seed: '-1' is outside 0 to 18446744073709551615"},
        {"--headless --ad-fill 1.5", "--ad-fill: '1.5' is not a number from 0 to 1"},
        {"play --max-turns " + digits309, "--max-turns: '99999999999999999999...' (309 characters) is outside 1 to 100000"},
        {"play --max-turns 0", "--max-turns: '0' is outside 1 to 100000"},
        {"play --max-turns 100001", "--max-turns: '100001' is outside 1 to 100000"},
        {"play --seed 18446744073709551616", "--seed: '18446744073709551616' is outside 0 to 18446744073709551615"},
        {"maps prove --seeds 0", "--seeds: '0' is outside 1 to 10000"},
        {"maps curve --max-turns abc", "--max-turns: 'abc' is not a whole number"},
        {"maps curve --jobs 100000", "--jobs: '100000' is outside 1 to 256"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunBrickVolley(c.arguments + dataDir, &output), 2) << c.arguments;
        // Only the first line is compared, so more text may follow it. Output without a line break
        // is compared whole.
        EXPECT_EQ(output.substr(0, output.find('\n')), c.message) << c.arguments;
    }
    // The ends of the ranges are taken.
    EXPECT_EQ(RunBrickVolley("--headless --frames 0 --log-off --seed 18446744073709551615" + dataDir), 0);
    // The lowest turn count, seed and level together; the run above took zero frames and the
    // highest seed.
    EXPECT_EQ(RunBrickVolley("play --max-turns 1 --seed 0 --level 1" + dataDir), 0);
}

// The code vi given on the command line is stored under the language's name, Vietnamese.
TEST(CommandLine, ALanguageCodeIsKeptAsThePlayersChoiceAndAnUnknownOneRefused) {
    TestSupport::TempFolder data;
    const std::string dataDir = " --data-dir " + data.Path().string();
    EXPECT_EQ(RunBrickVolley("--headless --frames 2 --log-off --language vi" + dataDir), 0);
    std::ifstream prefs(data.Path() / "prefs.json");
    const nlohmann::json stored = nlohmann::json::parse(prefs, nullptr, false);
    EXPECT_EQ(stored.value("CurrentLanguage", ""), "Vietnamese") << stored.dump();
    std::string output;
    // The refusal comes even though the same folder already holds a valid choice from the first
    // run.
    EXPECT_EQ(RunBrickVolley("--headless --frames 1 --language xx" + dataDir, &output), 2);
    EXPECT_NE(output.find("'xx' is not a language code"), std::string::npos) << output;
}
