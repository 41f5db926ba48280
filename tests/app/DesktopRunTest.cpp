// The game as a desktop program: its version, a quiet standard error (also without ads or a
// server), usage errors for levels that do not exist, the bench command handing over to the
// benchmarks' program, a minimum window size the window manager sees, a window that fits the
// screen with its frame, and an X server that goes away or a terminate ending the game after a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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
}

// The benchmarks are a program of their own: the game's bench command runs the one beside it, and
// a game without it says how to build it.
TEST(DesktopRun, BenchRunsTheBenchmarksProgramBesideTheGame) {
    std::string output;
    EXPECT_EQ(TestSupport::RunBrickVolley("bench bogus", &output), 2);
    EXPECT_NE(output.find("brickvolley-bench: no benchmark's name contains 'bogus'"), std::string::npos) << output;

    TestSupport::TempFolder folder;
    const std::filesystem::path alone = folder.Path() / "brickvolley";
    std::filesystem::copy_file(BV_BINARY, alone);
    EXPECT_EQ(TestSupport::RunProgram(alone, "bench turn", &output), 1);
    EXPECT_NE(output.find("the benchmarks are not built: " + (folder.Path() / "brickvolley-bench").string() + " is missing"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("--target brickvolley-bench"), std::string::npos) << output;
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

TEST(DesktopRun, NoAdToShowAndNoServerAreEverydayConditionsNotErrors) {
    TestSupport::TempFolder data;
    // The ads load a few seconds in and fail for want of fill; the leaderboard asks a server
    // that is not there.
    const auto run = [&data](int frames) {
        return "--headless --frames " + std::to_string(frames) + " --ad-fill 0 --popup PopupLeaderBoard --data-dir " +
               data.Path().string();
    };
    const std::string normal = StandardErrorOf(run(600));
    EXPECT_EQ(normal.find("[error]"), std::string::npos) << normal;
    // A load's answer takes real seconds, which a fast build's headless frames may outrun.
    std::string verbose;
    for (int frames = 600; frames <= 600 * 64 && verbose.find("[warning] No fill") == std::string::npos; frames *= 4)
        verbose = StandardErrorOf("--verbose " + run(frames));
    EXPECT_NE(verbose.find("[warning] No fill"), std::string::npos) << verbose;
    EXPECT_NE(verbose.find("[warning] Failed To Download Top Score!"), std::string::npos) << verbose;
    EXPECT_EQ(verbose.find("[error]"), std::string::npos) << verbose;
}

// closeInChild: a descriptor of ours the child must not hold (the read end of a pipe it writes).
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& environment, const std::string& output,
            int closeInChild = -1) {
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
    if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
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

// What a shell command prints, standard error too.
std::string Capture(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string text;
    char buffer[1024];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) text += buffer;
    if (pipe) pclose(pipe);
    return text;
}

// A bare X server of the given size (no window manager) on a display of its own.
struct XServer {
    // The server picks a free display itself and names it once it takes clients: tests run side by
    // side, and a display chosen here could be taken by another test's server in the meantime.
    XServer(const std::filesystem::path& folder, const std::string& size) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        // No reset when the last client leaves: a client that comes in during the reset is refused,
        // and the probe below is such a last client.
        pid = Spawn({"Xvfb", "-displayfd", std::to_string(ends[1]), "-noreset", "-screen", "0", size + "x24", "-nolisten", "tcp"},
                    {}, (folder / "xvfb.log").string(), ends[0]);
        ::close(ends[1]);
        const std::string named = ReadLine(ends[0], std::chrono::seconds(30));
        ::close(ends[0]);
        if (pid <= 0 || named.empty()) {
            Stop();
            return;
        }
        display = std::atoi(named.c_str());
        ready = Answers();
    }
    // What the server writes on the pipe, up to its end of line or the time bound.
    static std::string ReadLine(int fd, std::chrono::seconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        std::string line;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) continue;
            char buffer[32];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;  // the server ended before it named a display
            line.append(buffer, static_cast<size_t>(n));
        }
        return line.find('\n') == std::string::npos ? std::string() : line;
    }
    // A client gets in (a window manager started before that gives up).
    bool Answers() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Run("xdpyinfo").find("name of display") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ~XServer() { Stop(); }
    // A terminate, so the server removes its lock file and socket; a kill if it does not end.
    void Stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        if (!WaitFor(pid, std::chrono::seconds(10))) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    // A shell command run on this display.
    std::string Run(const std::string& command) const {
        return Capture("DISPLAY=:" + std::to_string(display) + " sh -c '" + command + "'");
    }
    std::string Environment() const { return "DISPLAY=:" + std::to_string(display); }

    int display = 0;
    pid_t pid = -1;
    bool ready = false;
};

// Starts the game on the server and waits until its window is up, by the clock: a sanitizer
// build under a loaded parallel run can take seconds to open it.
pid_t StartGameOn(const XServer& server, const std::filesystem::path& folder) {
    const auto data = folder / "data";
    // The desktop's session bus library keeps a buffer to the end; that is not the game's leak.
    const pid_t game = Spawn({BV_BINARY, "--data-dir", data.string()}, {server.Environment(), "ASAN_OPTIONS=detect_leaks=0"},
                             (folder / "game.log").string());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (game > 0 && std::chrono::steady_clock::now() < deadline &&
           server.Run("xdotool search --name \"Brick Volley\"").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // its first frames
    return game;
}

constexpr const char* kGameWindow = "$(xdotool search --name \"Brick Volley\" | head -n 1)";

TEST(DesktopRun, AnXServerThatGoesAwayEndsTheGameAfterASave) {
    TestSupport::TempFolder folder;
    XServer x(folder.Path(), "800x1000");
    ASSERT_TRUE(x.ready) << "Xvfb is part of scripts/setup";
    const auto data = folder.Path() / "data";
    const pid_t game = StartGameOn(x, folder.Path());
    ASSERT_GT(game, 0);
    // The window manager is told the least size the layout takes.
    const std::string hintText = x.Run(std::string("xprop -id ") + kGameWindow + " WM_NORMAL_HINTS");
    EXPECT_NE(hintText.find("program specified minimum size: 180 by 320"), std::string::npos) << hintText;
    x.Stop();

    const std::optional<int> status = WaitFor(game, std::chrono::seconds(30));
    if (!status) ::kill(game, SIGKILL);
    ASSERT_TRUE(status) << "the game went on without its display";
    EXPECT_EQ(*status, 0) << Platform::ReadFile(folder.Path() / "game.log").value_or("");
    EXPECT_NE(Platform::ReadFile(folder.Path() / "game.log").value_or("").find("the display went away"), std::string::npos);
    // The preferences are written only at quit: they are there, so the quit's saves ran.
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json"));
    EXPECT_TRUE(std::filesystem::exists(data / "brickvolley.dat"));
}

TEST(DesktopRun, ATerminateEndsAWindowedGameLikeAQuitAndItsRemindersAreScheduled) {
    TestSupport::TempFolder folder;
    XServer x(folder.Path(), "800x1000");
    ASSERT_TRUE(x.ready) << "Xvfb is part of scripts/setup";
    const auto data = folder.Path() / "data";
    const pid_t game = StartGameOn(x, folder.Path());
    ASSERT_GT(game, 0);
    ::kill(game, SIGTERM);
    const std::optional<int> status = WaitFor(game, std::chrono::seconds(30));
    if (!status) ::kill(game, SIGKILL);
    ASSERT_TRUE(status) << "the game went on after a terminate";
    EXPECT_EQ(*status, 0) << Platform::ReadFile(folder.Path() / "game.log").value_or("");
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json"));
    // The quit is the desktop game's way to the background: this run's period is learnt and
    // the day's two reminders are booked, at the default times nobody has played over yet.
    std::string listed;
    EXPECT_EQ(TestSupport::RunBrickVolley("reminders --data-dir " + data.string(), &listed), 0);
    EXPECT_NE(listed.find(" 12:30:00  daily  #"), std::string::npos) << listed;
    EXPECT_NE(listed.find(" 20:30:00  daily  #"), std::string::npos) << listed;
}

// The window's size as the X server has it.
std::string WindowSize(const XServer& x) {
    const std::string info = x.Run(std::string("xwininfo -id ") + kGameWindow);
    auto field = [&info](const std::string& name) {
        const size_t at = info.find(name);
        return at == std::string::npos ? std::string("?") : std::to_string(std::atoi(info.c_str() + at + name.size()));
    };
    return field("Width: ") + "x" + field("Height: ");
}

TEST(DesktopRun, FullScreenWithoutAWindowManagerCoversTheDisplayAndComesBack) {
    TestSupport::TempFolder folder;
    XServer x(folder.Path(), "800x1000");
    ASSERT_TRUE(x.ready) << "Xvfb is part of scripts/setup";
    const pid_t game = StartGameOn(x, folder.Path());
    ASSERT_GT(game, 0);
    const std::string windowed = WindowSize(x);
    EXPECT_EQ(windowed, "540x960");
    const std::string f11 = std::string("xdotool key --window ") + kGameWindow + " F11";
    auto sizeAfterF11 = [&] {
        x.Run(f11);
        std::string size;
        for (int i = 0; i < 40; ++i) {  // the window follows within a few frames
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            size = WindowSize(x);
            if (size != windowed) break;
        }
        return size;
    };
    EXPECT_EQ(sizeAfterF11(), "800x1000") << "the window itself, not only the layout, takes the screen";
    x.Run(f11);
    std::string back;
    for (int i = 0; i < 40 && back != windowed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        back = WindowSize(x);
    }
    EXPECT_EQ(back, windowed);
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
}

// A number after name in text, or -1.
int NumberAfter(const std::string& text, const std::string& name) {
    const size_t at = text.find(name);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
}

// Openbox on the server, up and owning the screen before it returns (or it never frames a window
// mapped before it), or -1 with the reason in openbox.log.
pid_t StartWindowManager(const XServer& x, const std::filesystem::path& folder) {
    const pid_t manager = Spawn({"openbox"}, {x.Environment()}, (folder / "openbox.log").string());
    if (manager <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (x.Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return manager;
        if (::waitpid(manager, nullptr, WNOHANG) == manager) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(manager, SIGKILL);
    ::waitpid(manager, nullptr, 0);
    return -1;
}

TEST(DesktopRun, UnderAWindowManagerTheWindowAndItsFrameFitTheScreenInItsShape) {
    struct Case {
        int width;
        int height;
        bool shrinks;  // a 540 x 960 window and its frame do not fit
    };
    for (const Case& c : {Case{700, 980, true}, Case{1920, 1080, false}, Case{500, 1200, true}}) {
        const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
        TestSupport::TempFolder folder;
        XServer x(folder.Path(), screen);
        ASSERT_TRUE(x.ready) << "Xvfb is part of scripts/setup";
        const pid_t manager = StartWindowManager(x, folder.Path());
        ASSERT_GT(manager, 0) << screen << ": openbox is part of scripts/setup\n"
                              << Platform::ReadFile(folder.Path() / "openbox.log").value_or("");
        const pid_t game = StartGameOn(x, folder.Path());
        ASSERT_GT(game, 0);
        // The window's inside and the frame the manager put around it.
        int left = 0, top = 0, right = 0, bottom = 0, at = 0, below = 0, w = 0, h = 0;
        // Bounded by the clock, not a count: a sanitizer build under a loaded parallel run can take
        // seconds to map its window.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string extents = x.Run(std::string("xprop -id ") + kGameWindow + " _NET_FRAME_EXTENTS");
            const std::string info = x.Run(std::string("xwininfo -id ") + kGameWindow);
            if (std::sscanf(extents.c_str() + std::min(extents.find('='), extents.size()), "= %d, %d, %d, %d", &left, &right, &top,
                            &bottom) == 4) {
                at = NumberAfter(info, "Absolute upper-left X: ");
                below = NumberAfter(info, "Absolute upper-left Y: ");
                w = NumberAfter(info, "Width: ");
                h = NumberAfter(info, "Height: ");
                // The game fits its window to the screen a few frames after the manager framed it.
                if (at - left >= 0 && at + w + right <= c.width && below - top >= 0 && below + h + bottom <= c.height) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_GT(top, 0) << screen << ": the window manager framed the window";
        EXPECT_GE(at - left, 0) << screen;
        EXPECT_GE(below - top, 0) << screen;
        EXPECT_LE(at + w + right, c.width) << screen << ": the frame runs past the right edge";
        EXPECT_LE(below + h + bottom, c.height) << screen << ": the frame runs past the bottom";
        EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(h), 540.0f / 960.0f, 0.01f) << screen << ": " << w << "x" << h;
        if (c.shrinks) {
            EXPECT_TRUE(h + top + bottom >= c.height - 2 || w + left + right >= c.width - 2)
                << screen << ": shrunk more than the frame needs (" << w << "x" << h << ")";
        } else {
            EXPECT_EQ(w, 540) << screen;
            EXPECT_EQ(h, 960) << screen;
        }
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
        ::kill(manager, SIGTERM);
        ::waitpid(manager, nullptr, 0);
    }
}

}  // namespace
