// Two games on one data folder, as real processes: the second says so and ends with status 1 (the
// game, and `play`), a kill -9 of the first frees the folder at once, and a terminate ends a game
// with its quit save. Every tool that saves says when a save failed, and is no success.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/io/DataFolderLock.h"
#include "platform/io/Files.h"
#include "support/TestWorld.h"

extern char** environ;

namespace {

using Platform::DataFolderLock;

// The game on folder until stopped, its output in log.
pid_t StartGame(const std::filesystem::path& folder, const std::filesystem::path& log) {
    std::vector<std::string> args = {BV_BINARY, "--headless", "--data-dir", folder.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, BV_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits until someone holds the folder (the game took it), or the process ended; no clock.
bool WaitUntilHeld(pid_t pid, const std::filesystem::path& folder) {
    for (;;) {
        if (DataFolderLock::Acquire(folder).status == DataFolderLock::Status::Taken) return true;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The exit status, or nothing when the process still runs after the bound.
std::optional<int> WaitFor(pid_t pid, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

TEST(OneGamePerFolder, ASecondGameOnTheFolderSaysSoAndAKilledFirstLeavesNoLock) {
    TestSupport::TempFolder data;
    TestSupport::TempFolder logs;
    const std::filesystem::path folder = data.Path() / "player";
    std::filesystem::create_directories(folder);
    const pid_t first = StartGame(folder, logs.Path() / "first.log");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitUntilHeld(first, folder)) << Platform::ReadFile(logs.Path() / "first.log").value_or("");
    const std::string dir = " --data-dir " + folder.string();

    std::string output;
    EXPECT_EQ(TestSupport::RunBrickVolley("--headless --frames 5" + dir, &output), 1);
    EXPECT_NE(output.find("brickvolley: Brick Volley is already open with this progress (" + folder.string() + ")"),
              std::string::npos)
        << output;
    EXPECT_TRUE(std::filesystem::exists(folder / DataFolderLock::kShowRequestFileName)) << "the first game is asked to show";
    EXPECT_EQ(TestSupport::RunBrickVolley("play --max-turns 1" + dir, &output), 1);
    EXPECT_NE(output.find("brickvolley play: another game is using the data folder " + folder.string()), std::string::npos)
        << output;

    // A kill leaves nothing behind that keeps the next start out.
    ::kill(first, SIGKILL);
    EXPECT_EQ(WaitFor(first, std::chrono::seconds(30)), 128 + SIGKILL);
    EXPECT_EQ(TestSupport::RunBrickVolley("--headless --frames 5" + dir, &output), 0) << output;
    EXPECT_EQ(TestSupport::RunBrickVolley("play --max-turns 1" + dir, &output), 0) << output;
}

TEST(OneGamePerFolder, ATerminateEndsTheGameWithItsQuitSave) {
    TestSupport::TempFolder data;
    TestSupport::TempFolder logs;
    const pid_t game = StartGame(data.Path(), logs.Path() / "game.log");
    ASSERT_GT(game, 0);
    ASSERT_TRUE(WaitUntilHeld(game, data.Path()));
    ::kill(game, SIGTERM);
    // A deadline ends the game two seconds after the signal, whatever it was doing.
    EXPECT_EQ(WaitFor(game, std::chrono::seconds(20)), 0) << Platform::ReadFile(logs.Path() / "game.log").value_or("");
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "brickvolley.dat"));
}

// A folder where every save fails: the data file's fresh copy cannot replace it (as on a full
// disk, and for root as well as for a player).
void MakeSavesFail(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "brickvolley.dat.new");
}

TEST(OneGamePerFolder, EveryToolThatSavesSaysWhenASaveFailedAndExitsNonZero) {
    TestSupport::TempFolder data;
    MakeSavesFail(data.Path());
    const std::string dir = " --data-dir " + data.Path().string();
    for (const std::string& command : {"play --max-turns 2" + dir, "--headless --frames 30" + dir}) {
        SCOPED_TRACE(command);
        std::string output;
        EXPECT_EQ(TestSupport::RunBrickVolley(command, &output), 1);
        EXPECT_NE(output.find("Cannot save " + (data.Path() / "brickvolley.dat").string()), std::string::npos) << output;
    }
    // The same tools on a sound folder succeed.
    TestSupport::TempFolder sound;
    std::string output;
    EXPECT_EQ(TestSupport::RunBrickVolley("play --max-turns 2 --data-dir " + sound.Path().string(), &output), 0) << output;
}

}  // namespace
