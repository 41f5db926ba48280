// startup: the game launched as a new process that draws its first frame of the menu and quits,
// headless and (when a display is there) with a window; the time from launch to the end of that
// first frame, as the game reports it (its saving at quit is not counted).
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "BenchFigure.h"

extern char** environ;

namespace Bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;

constexpr const char* kReportLine = "first-frame-at-ns ";

// Milliseconds from spawning the program with arguments to the end of its first frame;
// negative when it failed or did not say.
double TimedRun(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    for (ssize_t got; spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const size_t at = output.find(kReportLine);
    if (at == std::string::npos) return -1;
    const long long frameNs = std::atoll(output.c_str() + at + std::char_traits<char>::length(kReportLine));
    const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return static_cast<double>(frameNs - startNs) / 1e6;
}

double MedianRun(const std::vector<std::string>& arguments) {
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        const double ms = TimedRun(arguments);
        if (ms < 0) return -1;
        runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

std::vector<BenchFigure> StartupBench() {
    std::error_code error;
    // The game is built beside this program.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {{"startup.unavailable", 1, "(the program's own path is unknown)"}};
    const std::filesystem::path game = self.parent_path() / "brickvolley";
    if (!std::filesystem::is_regular_file(game, error)) {
        return {{"startup.unavailable", 1, "(brickvolley is not built beside brickvolley-bench)"}};
    }
    std::random_device device;
    const auto data = std::filesystem::temp_directory_path() / ("brickvolley-bench-" + std::to_string(device()));
    std::filesystem::create_directories(data);
    const std::vector<std::string> common = {game.string(), "--frames", "1", "--log-off", "--data-dir", data.string()};
    std::vector<std::string> headless = common;
    headless.push_back("--headless");
    setenv("BRICKVOLLEY_REPORT_FIRST_FRAME", "1", 1);
    std::vector<BenchFigure> figures;
    const double headlessMs = MedianRun(headless);
    if (headlessMs >= 0) figures.push_back({"startup.headless_ms", headlessMs, "ms"});
    else figures.push_back({"startup.unavailable", 1, "(the headless run failed)"});
    // Without a display the game would play its demo instead: no window figure then.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        const double windowMs = MedianRun(common);
        if (windowMs >= 0) figures.push_back({"startup.window_ms", windowMs, "ms"});
    }
    unsetenv("BRICKVOLLEY_REPORT_FIRST_FRAME");
    std::filesystem::remove_all(data, error);
    return figures;
}

}  // namespace Bench
