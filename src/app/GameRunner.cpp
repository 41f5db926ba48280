// The frame loop of a run: a window (or an offscreen surface when headless), input, layout,
// drawing, pause and quit, and the screenshot of the last frame.
#include "app/GameRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "app/DemoRun.h"
#include "app/DisplayLossGuard.h"
#include "data/DataManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/AnalyticsService.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/io/DataFolderLock.h"
#include "platform/io/Prefs.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/widgets/UiLayoutSystem.h"
#include "scenes/GameAssets.h"
#include "scenes/ProceduralSprites.h"
#include "scenes/SceneCatalog.h"
#include "ui/PopupManager.h"
#include "scenes/ScreenAssets.h"
#include "services/localize/CurrentLanguage.h"
#include "services/localize/LanguagesCode.h"
#include "services/localize/TextCatalog.h"
#include "services/localize/TextLocalize.h"

namespace BrickVolley {

std::string ResolveDataDir(const std::string& requested) {
    if (!requested.empty()) return requested;
    const std::filesystem::path folder = Platform::Application::SystemDataFolder();
    return folder.empty() ? "./brickvolley-data" : folder.string();
}

namespace {
constexpr int kHeadlessWidth = 540;

// Opens the scene's popup of that name, for screenshots; false, with the names there are, when none has it.
bool OpenPopupNamed(const Platform::Engine& engine, const std::string& name) {
    auto* manager = engine.FindObjectOfType<Packs::Popup::PopupManager>();
    std::string names;
    if (manager) {
        for (const auto& popup : manager->ListPopup()) {
            if (!popup.Get()) continue;
            if (popup->Owner().Name() == name) {
                popup->Open();
                return true;
            }
            names += (names.empty() ? "" : ", ") + popup->Owner().Name();
        }
    }
    std::fprintf(stderr, "brickvolley: no popup '%s' in this scene (%s)\n", name.c_str(), names.empty() ? "none" : names.c_str());
    return false;
}
constexpr int kHeadlessHeight = 960;
constexpr int kIconPixels = 64;

// Seconds the quit's saves get after a stop signal before the process ends anyway: a frame that
// never ends must not keep a logout waiting. Every save is whole or not there at any moment.
constexpr unsigned kStopDeadlineSeconds = 2;

std::atomic<bool> g_stopSignal{false};

void OnStopSignal(int signal) {
    if (g_stopSignal) {
        // Asked twice: end now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stopSignal = true;
    ::alarm(kStopDeadlineSeconds);
}

// An interrupt or a terminate ends the run like a quit, so that the quit's saves happen. This
// takes over from the window's own handlers; a signal the caller ignores (nohup) stays ignored.
void CatchStopSignals() {
    for (int signal : {SIGINT, SIGTERM}) {
        if (std::signal(signal, OnStopSignal) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
    // The deadline's alarm ends the process by its default action.
    std::signal(SIGALRM, SIG_DFL);
}

// For the start-up benchmark, which launches the game and reads when its first frame was done.
void ReportFirstFrame() {
    if (!std::getenv("BRICKVOLLEY_REPORT_FIRST_FRAME")) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first-frame-at-ns %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}

// A normal run's standard error carries errors only; --verbose shows the whole debug log. The
// usual sink comes back when the run ends.
class QuietLog {
public:
    explicit QuietLog(bool verbose) : _quiet(!verbose) {
        if (!_quiet) return;
        Platform::Log::SetSink([](const Platform::LogLine& line) {
            if (line.level != Platform::LogLevel::Error) return;
            std::fprintf(stderr, "[error] %s%s\n", line.contextName.empty() ? "" : (line.contextName + ": ").c_str(),
                         line.text.c_str());
        });
    }
    ~QuietLog() {
        if (_quiet) Platform::Log::SetSink({});
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool _quiet;
};

// Runs open with standard error closed unless verbose: the audio library prints every device it
// fails to probe, which is no news to a player without a sound card.
template <class Open>
void WithoutLibraryChatter(bool verbose, Open open) {
    if (verbose) return open();
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || null < 0) {
        if (saved >= 0) ::close(saved);
        if (null >= 0) ::close(null);
        return open();
    }
    ::dup2(null, STDERR_FILENO);
    ::close(null);
    open();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}

// Frames between two looks for a second start's request to show the window.
constexpr int kShowRequestFrames = 20;

// A second game on a data folder another game holds: says so (in a message box when there may be
// a desktop), asks the first game to show its window, and ends.
int RefuseSecondGame(const std::filesystem::path& folder, const RunOptions& options) {
    Packs::TextLocalize::TextCatalog texts;
    std::vector<std::string> errors;
    texts.LoadFolder(GameAssets::DefaultFolder() / "config" / "texts", errors);
    // The preferences are the other game's: the language comes from the command line or the system.
    const auto chosen = Packs::TextLocalize::LanguagesCode::FindLanguage(options.language);
    const Platform::SystemLanguage language = chosen.value_or(Platform::DetectSystemLanguage());
    const auto text = [&](const std::string& key) {
        const Packs::TextLocalize::TextLocalizeData* found = texts.Find(key);
        return found ? Packs::TextLocalize::FillPlaceholders(found->GetText(language), {folder.string()}) : key;
    };
    const std::string message = text("common.alreadyRunning.message");
    std::string line = message;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "brickvolley: %s\n", line.c_str());
    // The first window comes to the front once the message is read.
    if (!options.headless) Platform::Window::ShowMessage(text("common.alreadyRunning.title"), message);
    Platform::DataFolderLock::AskHolderToShow(folder);
    return 1;
}

// Sleeps off what is left of the frame at the target rate.
void PaceFrame(std::chrono::steady_clock::time_point frameStart) {
    const int fps = Platform::Application::TargetFrameRate();
    if (fps <= 0) return;
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    const auto spent = std::chrono::steady_clock::now() - frameStart;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
}
}  // namespace

int RunGame(const RunOptions& options) {
    using namespace Platform;
    Log::SetEnabled(!options.logOff);
    const QuietLog quiet(options.verbose);
    if (options.seed) Random::Seed(*options.seed);

    // One game per data folder: a second one would save over the first one's progress.
    const std::filesystem::path dataDir = ResolveDataDir(options.dataDir);
    std::error_code folderError;
    std::filesystem::create_directories(dataDir, folderError);
    DataFolderLock::Result folder = DataFolderLock::Acquire(dataDir);
    if (folder.status == DataFolderLock::Status::Taken) return RefuseSecondGame(dataDir, options);
    if (folder.status == DataFolderLock::Status::Failed)
        std::fprintf(stderr, "brickvolley: %s; a second game on this folder is not kept out\n", folder.error.c_str());

    Window window;
    bool headless = options.headless;
    if (!headless) {
        std::string error;
        Window::Options look;
        look.title = Application::ProductName();
        look.icon = ProceduralSprites::AppIcon(kIconPixels);
        if (!window.Open(look, &error)) {
            std::printf("brickvolley: no display could be opened (%s); playing a demo headless instead\n", error.c_str());
            std::fflush(stdout);
            return RunDemo(options);
        }
    }
    // An interrupt or a terminate (a logout, a shutdown) ends the run like a quit, with its saves.
    CatchStopSignals();
    Application::SetHeadless(headless);
    Application::SetPersistentDataPath(dataDir);
    Prefs::Open(Application::PersistentDataPath());
    if (!options.language.empty()) {
        if (auto language = Packs::TextLocalize::LanguagesCode::FindLanguage(options.language))
            Packs::TextLocalize::CurrentLanguage::SetSelectedLanguage(*language);
    }

    // Fixed frames make headless runs deterministic and faster than real time.
    const bool fixedStep = headless;
    Time::Reset();
    Time::SetFixedFrameTime(fixedStep ? Time::kDefaultFixedFrameTime : 0.0f);
    Input::Reset();

    std::unique_ptr<RenderDevice> offscreen;
    if (headless) {
        std::string error;
        offscreen = RenderDevice::CreateOffscreen(kHeadlessWidth, kHeadlessHeight, &error);
        if (!offscreen) std::fprintf(stderr, "brickvolley: no offscreen surface (%s), drawing nothing\n", error.c_str());
    }
    RenderDevice* device = window.IsOpen() ? &window.Device() : offscreen.get();
    AudioDevice audio;
    if (!headless) WithoutLibraryChatter(options.verbose, [&audio] { audio.Open(); });

    int status = 0;
    {
        // Assets outlive every scene, so they are made before the engine and go after it.
        GameAssets assets(GameAssets::DefaultFolder());
        ScreenAssets screens(UiStyle::Shipped());
        screens.Services().AllowDeviceServices(!headless || options.adFill.has_value());
        if (options.adFill) screens.Services().SetAdFillRate(*options.adFill);
        Engine engine;
        InputSystem input;
        if (window.IsOpen()) input.AddSource(window);
        PhysicsSystem physics;
        UiLayoutSystem ui;
        std::optional<RenderSystem> render;
        if (device) render.emplace(*device);
        engine.AddSystem(input);
        engine.AddSystem(physics);
        engine.AddSystem(ui);
        if (render) engine.AddSystem(*render);
        RegisterScenes(engine, assets, screens);
        // A level asked for on the command line is the one the play scene launches.
        if (options.level && (*options.level < 1 || *options.level > assets.Maps().MapCount())) {
            std::fprintf(stderr, "brickvolley: --level %d: the levels are 1 to %d\n", *options.level, assets.Maps().MapCount());
            Prefs::Close();
            return 2;
        }
        if (options.level && assets.Game().levelIndex) assets.Game().levelIndex->SetValue(*options.level - 1);
        // Without the X server there is no window: save what there is, then end.
        if (window.IsOpen()) {
            DisplayLossGuard::Install([] {
                Application::OnQuit().Invoke();
                int lostStatus = 0;
                for (const std::string& problem : Packs::DataManager::DataManager::LastSaveProblems()) {
                    std::fprintf(stderr, "brickvolley: %s\n", problem.c_str());
                    lostStatus = 1;
                }
                return lostStatus;
            });
        }
        if (!engine.LoadSceneNow(options.scene)) {
            std::fprintf(stderr, "brickvolley: unknown scene '%s'\n", options.scene.c_str());
            Prefs::Close();
            return 2;
        }

        // Without a frame count there is no hurry: even a headless run keeps real time.
        const bool pace = !fixedStep || !options.frames;
        int frame = 0;
        int loops = 0;
        auto last = std::chrono::steady_clock::now();
        while (!Application::IsQuitRequested() && (!options.frames || frame < *options.frames)) {
            if (g_stopSignal) {
                Application::Quit();
                break;
            }
            // Also while minimised: that is when a second start most needs this window shown.
            if (++loops % kShowRequestFrames == 0 && folder.lock && window.IsOpen() && folder.lock->TakeShowRequest())
                window.Show();
            const auto start = std::chrono::steady_clock::now();
            if (window.IsOpen() && Application::IsPaused() && !Application::RunInBackground()) {
                // In the background the game stands still; only the window's events are read.
                window.Poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                last = std::chrono::steady_clock::now();
                continue;
            }
            engine.RunShownFrame(std::chrono::duration<float>(start - last).count());
            last = start;
            if (++frame == 1) ReportFirstFrame();
            // After the first frame, when the scene's popup manager has taken its popups.
            if (frame == 1 && !options.popup.empty() && !OpenPopupNamed(engine, options.popup)) status = 1;
            if (pace) PaceFrame(start);
        }

        if (!options.screenshot.empty()) {
            std::string error;
            if (!render) {
                std::fprintf(stderr, "brickvolley: no screenshot, nothing was drawn\n");
                status = 1;
            } else if (!render->SaveScreenshot(options.screenshot, &error)) {
                std::fprintf(stderr, "brickvolley: cannot write the screenshot %s: %s\n", options.screenshot.c_str(),
                             error.c_str());
                status = 1;
            }
        }
        Application::OnQuit().Invoke();
        Application::ClearQuitRequest();
        // A save that failed at quit is said whatever the log switch, and is no success.
        for (const std::string& problem : Packs::DataManager::DataManager::LastSaveProblems()) {
            std::fprintf(stderr, "brickvolley: %s\n", problem.c_str());
            status = 1;
        }
        if (const std::string problem = Prefs::LastSaveProblem(); !problem.empty()) {
            std::fprintf(stderr, "brickvolley: %s\n", problem.c_str());
            status = 1;
        }
    }
    Prefs::Close();
    AnalyticsService::Flush();
    FontLibrary::Shutdown();
    return status;
}

}  // namespace BrickVolley
