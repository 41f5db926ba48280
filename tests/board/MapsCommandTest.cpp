// brickvolley maps check | show | stats: their output and exit statuses, through the built binary.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/MapsCommand.h"
#include "support/TestWorld.h"

using TestSupport::RunBrickVolley;
using TestSupport::TempFolder;

namespace {

// Exercises the map subcommands on files written to a temporary folder. Most tests run the built
// binary and compare its exit status and full output; two call the command functions directly, so
// that normal output and errors can be told apart. The fixture supplies a kinds file and one map
// for each outcome of a check: good, missing health group, short health line and undefined kind.
// Write creates parent folders first, so tests can add levels without preparing the folder.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Kinds 2 and 7 are left undefined. The check of unknown.txt relies on 7 being unknown, while the
// stats tests use kind 2 in a level, which stats accepts.
constexpr const char* kKinds = R"({"kinds": [{"kind": 0, "role": "empty"}, {"kind": 1, "role": "number"},
                                             {"kind": 3, "role": "item"}]})";
// Three non-zero types make three blocks: (0, 1) with health 5, (2, 1) with health 1 and (1, 0)
// with health 2.
constexpr const char* kGoodMap = "data=\r\n1,0,3,\r\n0,1,0,\r\n[layer]\r\ndata=\r\n5,0,1,\r\n0,2,0,";

// An assets folder with two kinds defined and a few map files beside it.
class MapsCommandFixture : public ::testing::Test {
protected:
    MapsCommandFixture() {
        Write(Assets() / "config" / "blocks.json", kKinds);
        Write(Path("good.txt"), kGoodMap);
        Write(Path("bad.txt"), "data=\r\n1,\r\n[layer]");
        Write(Path("short.txt"), "data=\r\n1,1,\r\n[layer]\r\ndata=\r\n4,");
        Write(Path("unknown.txt"), "data=\r\n1,7,\r\n[layer]\r\ndata=\r\n2,2,");
    }

    std::filesystem::path Assets() const { return folder.Path() / "assets"; }
    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }
    // The leading space lets the option be appended straight to a command line.
    std::string AssetsOption() const { return " --assets " + Assets().string(); }

    TempFolder folder;
};

}  // namespace

TEST_F(MapsCommandFixture, CheckPrintsOneLinePerFile) {
    std::string output;
    // A failing file does not stop the check: the files after it still get their line, in argument
    // order, and the status is 1 if any of them failed.
    EXPECT_EQ(RunBrickVolley("maps check " + Path("good.txt") + " " + Path("bad.txt") + " " + Path("short.txt") + " " +
                                 Path("unknown.txt") + " " + Path("missing.txt") + AssetsOption(),
                             &output),
              1);
    EXPECT_EQ(output, Path("good.txt") + ": ok (3 blocks, MaxScore 20)\n" + Path("bad.txt") +
                          ": Data Format Wrong Because Group Data Count = 1\n" + Path("short.txt") +
                          ": Data Format Wrong Because Health Line 5 Has 1 Numbers For 2 Types\n" +
                          Path("unknown.txt") + ": unknown block kind 7\n" + Path("missing.txt") + ": no such file\n");
}

TEST_F(MapsCommandFixture, CheckExitStatuses) {
    struct Case {
        std::string arguments;
        int status;
    };
    // Status 1 means a map was read and found wrong, while 2 means the command could not start: no
    // subcommand, no file, or an assets folder that does not exist, even when the map itself is
    // good.
    const std::vector<Case> cases = {
        {"maps check " + Path("good.txt") + AssetsOption(), 0},
        {"maps check " + Path("good.txt") + " " + Path("good.txt") + AssetsOption(), 0},
        {"maps check " + Path("bad.txt") + AssetsOption(), 1},
        {"maps check" + AssetsOption(), 2},
        {"maps check " + Path("good.txt") + " --assets " + Path("nowhere"), 2},
        {"maps", 2},
        {"maps show", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(RunBrickVolley(c.arguments), c.status) << c.arguments;
}

TEST_F(MapsCommandFixture, CheckReportsAnUnreadableKindsFile) {
    // Replaces the fixture's kinds file with one that gives kind 0 a role other than empty. The
    // command fails before it reports on any map, so normal output stays empty and the reason goes
    // to the error stream.
    Write(Assets() / "config" / "blocks.json", R"({"kinds": [{"kind": 0, "role": "number"}]})");
    std::ostringstream out, err;
    EXPECT_EQ(BrickVolley::RunMapsCheck({Path("good.txt")}, Assets(), out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("kind 0, and only kind 0, has the role \"empty\""), std::string::npos) << err.str();
}

TEST_F(MapsCommandFixture, ShowPrintsBlocksThenCounts) {
    std::string output;
    EXPECT_EQ(RunBrickVolley("maps show " + Path("good.txt"), &output), 0);
    EXPECT_EQ(output,
              "(0, 1), Type:1, Health:5\n(2, 1), Type:3, Health:1\n(1, 0), Type:1, Health:2\n"
              "BlockHaveHealthCount: 2\nMaxScore: 20\n");
    // The same string is passed again, and the expected text holds just the second run's output,
    // so the helper has to replace its content and not append to it.
    EXPECT_EQ(RunBrickVolley("maps show " + Path("bad.txt"), &output), 1);
    EXPECT_EQ(output, Path("bad.txt") + ": Data Format Wrong Because Group Data Count = 1\n");
}

TEST_F(MapsCommandFixture, StatsRunsTheFourCommandsOverTheLevels) {
    // Level 002 is written first on purpose: the expected totals, 0=>8 from 5+1+2 and 1=>13 from
    // 9+4, hold only if the levels are ordered by file name and not by creation.
    Write(Assets() / "levels" / "level_002.txt", "data=\r\n2,1,\r\n[layer]\r\ndata=\r\n9,4,");
    Write(Assets() / "levels" / "level_001.txt", kGoodMap);
    std::string output;
    EXPECT_EQ(RunBrickVolley("maps stats" + AssetsOption(), &output), 0);
    EXPECT_EQ(output,
              "(0, 1), Type:1, Health:5\n(2, 1), Type:3, Health:1\n(1, 0), Type:1, Health:2\n"
              "0=>8 \n1=>13 \n"
              "Max Health: 9\n"
              "Total: 3 \n1 (from 0)\n2 (from 1)\n3 (from 0)\n");
}

// The block listing reads just the first level and succeeds. The health total then meets the
// malformed second level, so neither its partial sum nor the later commands print anything, and
// the error names the level.
TEST_F(MapsCommandFixture, StatsStopsAtAMalformedMap) {
    Write(Assets() / "levels" / "level_001.txt", kGoodMap);
    Write(Assets() / "levels" / "level_002.txt", "data=\r\n2,1,\r\n[layer]\r\ndata=\r\n9,");
    std::ostringstream out, err;
    EXPECT_EQ(BrickVolley::RunMapsStats(Assets(), out, err), 1);
    EXPECT_EQ(out.str(), "(0, 1), Type:1, Health:5\n(2, 1), Type:3, Health:1\n(1, 0), Type:1, Health:2\n");
    EXPECT_EQ(err.str(), "level_002: Data Format Wrong Because Health Line 5 Has 1 Numbers For 2 Types\n");
}

// The expectations look for the fixed parts of the output, not for numbers, so the shipped levels
// can be edited without breaking this test.
TEST(MapsCommand, StatsOverTheShippedLevelsAndTheirCheck) {
    std::string output;
    EXPECT_EQ(RunBrickVolley("maps stats", &output), 0) << output;
    EXPECT_NE(output.find("0=>"), std::string::npos);
    EXPECT_NE(output.find("Max Health: "), std::string::npos);
    EXPECT_NE(output.find("Total: "), std::string::npos);
    EXPECT_EQ(RunBrickVolley(std::string("maps check ") + BV_ASSETS_DIR + "/levels/level_001.txt", &output), 0);
    EXPECT_NE(output.find(": ok ("), std::string::npos);
}
