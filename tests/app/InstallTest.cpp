// cmake --install: the installed game finds the assets installed beside it, and the desktop
// entry and the metainfo pass their validators; the score server comes with a hardened systemd
// unit naming the installed binary, and the nginx site.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TestWorld.h"

namespace {

// Gives the command's exit status, or -1 when the pipe cannot be opened or the shell was ended by
// a signal. Text in output is replaced, not appended, so one string can serve several calls; when
// the pipe cannot be opened it keeps its old text.
int RunShell(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    // The pipe is read to its end first: a command that fills it would otherwise block while
    // pclose waits for it to exit.
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, TheInstalledGameRunsOnItsInstalledAssetsAndItsDesktopFilesValidate) {
    TestSupport::TempFolder prefix;
    const std::filesystem::path build = std::filesystem::path(BV_BINARY).parent_path();
    std::string output;
    ASSERT_EQ(RunShell("cmake --install " + build.string() + " --prefix " + prefix.Path().string(), &output), 0) << output;
    const auto share = prefix.Path() / "share";
    const auto binary = prefix.Path() / "bin" / "brickvolley";
    ASSERT_TRUE(std::filesystem::exists(binary));
    EXPECT_TRUE(std::filesystem::exists(share / "icons/hicolor/scalable/apps/com.brickvolley.game.svg"));

    // One installed level fewer: the installed game counts what is installed, not the source tree.
    const auto levels = share / "brickvolley/assets/levels";
    int count = 0;
    std::filesystem::path last;
    // A directory walk has no set order, so the last level is found by comparing paths as text.
    for (const auto& entry : std::filesystem::directory_iterator(levels)) {
        ++count;
        if (entry.path() > last) last = entry.path();
    }
    std::filesystem::remove(last);
    TestSupport::TempFolder data;
    // The old count is now one past the end. With 100 files installed, 99 stay, so level 100 must
    // be a usage error naming 1 to 99; a game that read the full source tree would accept it.
    EXPECT_EQ(RunShell(binary.string() + " --headless --frames 1 --data-dir " + data.Path().string() + " --level " +
                      std::to_string(count), &output),
              2);
    EXPECT_NE(output.find("the levels are 1 to " + std::to_string(count - 1)), std::string::npos) << output;
    EXPECT_EQ(RunShell(binary.string() + " --headless --frames 10 --data-dir " + data.Path().string(), &output), 0) << output;

    EXPECT_EQ(RunShell("desktop-file-validate " + (share / "applications/com.brickvolley.game.desktop").string(), &output), 0)
        << output;
    // Without network access the result does not depend on whether the links in the metainfo can
    // be reached.
    EXPECT_EQ(RunShell("appstreamcli validate --no-net " + (share / "metainfo/com.brickvolley.game.metainfo.xml").string(), &output), 0)
        << output;
}

TEST(Install, TheServerComesWithAHardenedSystemdUnitAndTheNginxSite) {
    TestSupport::TempFolder prefix;
    const std::filesystem::path build = std::filesystem::path(BV_BINARY).parent_path();
    std::string output;
    ASSERT_EQ(RunShell("cmake --install " + build.string() + " --prefix " + prefix.Path().string(), &output), 0) << output;
    const auto server = prefix.Path() / "bin" / "brickvolley-server";
    EXPECT_TRUE(std::filesystem::exists(server));
    EXPECT_TRUE(std::filesystem::exists(prefix.Path() / "share/brickvolley-server/nginx/brickvolley.conf"));
    const auto unitFile = prefix.Path() / "lib/systemd/system/brickvolley-server@.service";
    std::ifstream in(unitFile);
    ASSERT_TRUE(in) << unitFile;
    std::stringstream text;
    text << in.rdbuf();
    const std::string unit = text.str();
    // The path lies in this test's temporary prefix, so a unit with a fixed install path fails
    // here. systemd puts the instance name in place of %i: brickvolley-server@8765 listens on port
    // 8765.
    EXPECT_NE(unit.find("ExecStart=" + server.string() + " --listen 127.0.0.1:%i "), std::string::npos) << unit;
    EXPECT_NE(unit.find("--more-games " + (prefix.Path() / "share/brickvolley/assets/server/more-games").string()), std::string::npos);
    for (const char* line : {"DynamicUser=yes", "PrivateTmp=yes", "ProtectSystem=strict", "ProtectHome=yes",
                             "StateDirectory=brickvolley-server", "NoNewPrivileges=yes", "CapabilityBoundingSet=\n"}) {
        // The leading newline ties each setting to the start of a line, so one behind a comment
        // sign does not count. CapabilityBoundingSet also carries a closing newline, because only
        // an empty value drops every capability.
        EXPECT_NE(unit.find(std::string("\n") + line), std::string::npos) << line;
    }
    // An instance of the template, as systemctl would start it, passes systemd's own check.
    if (RunShell("command -v systemd-analyze") == 0) {
        const auto instance = prefix.Path() / "brickvolley-server@8765.service";
        std::filesystem::copy_file(unitFile, instance);
        EXPECT_EQ(RunShell("systemd-analyze verify " + instance.string(), &output), 0) << output;
        // The check can print warnings and still exit with 0, so silence is required as well.
        EXPECT_EQ(output, "");
    }
}

}  // namespace
