// brickvolley-server as a process: its flags, its default address form, a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

// Two tests run the server binary as a child process and judge it from outside: over HTTP, by the
// file it creates and by its exit status. Spawn starts a child and WaitExit polls for its end, so
// a test that spawns must also wait, or the child is left behind.
extern char** environ;

namespace {

// The child's exit status, or -1 when it did not end within the bound.
int WaitExit(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, so the loop keeps its time
        // bound. Death by a signal gives 128, which matches neither status expected below.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

pid_t Spawn(std::vector<std::string> args) {
    args.insert(args.begin(), BV_SERVER_BINARY);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change between this loop and the
    // spawn call.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn(&pid, BV_SERVER_BINARY, nullptr, nullptr, argv.data(), environ);
    return pid;
}

TEST(ServerProcess, ServesUntilSigtermThenStopsCleanly) {
    TestSupport::TempFolder folder;
    const int port = TestSupport::FreePort();
    const auto file = folder.Path() / "data" / "scores.sqlite";
    const pid_t pid = Spawn({"--listen", "127.0.0.1:" + std::to_string(port), "--store", "sqlite:" + file.string()});
    ASSERT_GT(pid, 0);
    httplib::Client http("127.0.0.1", port);
    bool healthy = false;
    for (int i = 0; i < 500 && !healthy; ++i) {
        auto res = http.Get("/health");
        healthy = res && res->status == 200;
        if (!healthy) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(healthy);
    EXPECT_TRUE(std::filesystem::exists(file));
    ::kill(pid, SIGTERM);
    // SIGTERM's default action would end the child by signal and give 128, so 0 means it exited by
    // itself.
    EXPECT_EQ(WaitExit(pid, 10), 0);
}

TEST(ServerProcess, RefusesBadUsage) {
    // Only the first entry spells out its type; the list's element type is deduced from it and the
    // bare braces convert to that.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--listen", "nowhere"}, {"--store", "mysql://x"}, {"--game", "a{b}"}, {"--unknown"}}) {
        SCOPED_TRACE(args[0]);
        const pid_t pid = Spawn(args);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitExit(pid, 10), 2);
    }
}

}  // namespace
