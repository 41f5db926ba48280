// The game as a desktop program: its version, a quiet standard error, usage errors for levels
// that do not exist, a minimum window size the window manager sees, and an X server that goes
// away ending the game after a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/BuildVersion.h"
#include "platform/io/Files.h"
#include "support/TestWorld.h"

extern char** environ;

namespace {

TEST(DesktopRun, VersionAndLevelRangesAnswerOnTheCommandLine) {
    std::string output;
    EXPECT_EQ(TestSupport::RunBrickVolley("--version", &output), 0);
    EXPECT_EQ(output, std::string("brickvolley ") + BrickVolley::kBuildVersion + "\n");
    TestSupport::TempFolder data;
    for (const char* level : {"-2147483648", "-5", "0", "999999"}) {
        EXPECT_EQ(TestSupport::RunBrickVolley(std::string("--headless --frames 1 --data-dir ") + data.Path().string() +
                                                  " --level " + level,
                                              &output),
                  2)
            << level;
        EXPECT_NE(output.find("--level"), std::string::npos) << output;
    }
    EXPECT_EQ(TestSupport::RunBrickVolley("bench bogus", &output), 2);
    EXPECT_NE(output.find("no benchmark"), std::string::npos);
}

// What the game writes on standard error alone.
std::string StandardErrorOf(const std::string& arguments) {
    FILE* pipe = popen((std::string(BV_BINARY) + " " + arguments + " 2>&1 >/dev/null").c_str(), "r");
    if (!pipe) return "<no run>";
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    return text;
}

TEST(DesktopRun, ANormalRunSaysNothingOnStandardErrorAndVerboseShowsTheLog) {
    TestSupport::TempFolder data;
    const std::string run = "--headless --frames 30 --data-dir " + data.Path().string();
    // Errors are news and stay; the info and warning lines of the debug log are not.
    const std::string normal = StandardErrorOf(run);
    EXPECT_EQ(normal.find("[info]"), std::string::npos) << normal;
    EXPECT_EQ(normal.find("[warning]"), std::string::npos) << normal;
    EXPECT_NE(StandardErrorOf("--verbose " + run).find("[info] Call Load Data"), std::string::npos);
}

pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& environment, const std::string& output) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("DISPLAY=")) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or nothing when the process is still running after the time bound.
std::optional<int> WaitFor(pid_t pid, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

TEST(DesktopRun, AnXServerThatGoesAwayEndsTheGameAfterASave) {
    TestSupport::TempFolder folder;
    const int display = 300 + ::getpid() % 600;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    const pid_t server = Spawn({"Xvfb", ":" + std::to_string(display), "-screen", "0", "800x1000x24", "-nolisten", "tcp"}, {},
                               (folder.Path() / "xvfb.log").string());
    ASSERT_GT(server, 0) << "Xvfb is part of scripts/setup";
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(socket));

    const auto data = folder.Path() / "data";
    // The desktop's session bus library keeps a buffer to the end; that is not the game's leak.
    const pid_t game = Spawn({BV_BINARY, "--data-dir", data.string()},
                             {"DISPLAY=:" + std::to_string(display), "ASAN_OPTIONS=detect_leaks=0"},
                             (folder.Path() / "game.log").string());
    ASSERT_GT(game, 0);
    for (int i = 0; i < 200 && !std::filesystem::exists(data / "settings.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The window manager is told the least size the layout takes.
    FILE* hints = popen(("DISPLAY=:" + std::to_string(display) +
                         " sh -c 'xprop -id $(xdotool search --name \"Brick Volley\" | head -n 1) WM_NORMAL_HINTS' 2>&1").c_str(), "r");
    std::string hintText;
    char buffer[1024];
    while (hints && fgets(buffer, sizeof buffer, hints)) hintText += buffer;
    if (hints) pclose(hints);
    EXPECT_NE(hintText.find("program specified minimum size: 180 by 320"), std::string::npos) << hintText;
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);

    const std::optional<int> status = WaitFor(game, std::chrono::seconds(30));
    if (!status) ::kill(game, SIGKILL);
    ASSERT_TRUE(status) << "the game went on without its display";
    EXPECT_EQ(*status, 0) << Platform::ReadFile(folder.Path() / "game.log").value_or("");
    EXPECT_NE(Platform::ReadFile(folder.Path() / "game.log").value_or("").find("the display went away"), std::string::npos);
    // The preferences are written only at quit: they are there, so the quit's saves ran.
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json"));
    EXPECT_TRUE(std::filesystem::exists(data / "brickvolley.dat"));
}

}  // namespace
