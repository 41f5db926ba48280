// The frame loop of a run, headless or (with the window layer) on screen.
#include "app/GameRunner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/io/Prefs.h"
#include "platform/ui/UiLayoutSystem.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneCatalog.h"

namespace BrickVolley {

std::string ResolveDataDir(const std::string& requested) {
    if (!requested.empty()) return requested;
    char* pref = SDL_GetPrefPath("BrickVolley", "BrickVolley");
    std::string folder = pref ? pref : "./brickvolley-data";
    SDL_free(pref);
    return folder;
}

namespace {
// Sleeps off what is left of the frame at the target rate (real-time runs only).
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
    if (options.seed) Random::Seed(*options.seed);
    Application::SetHeadless(options.headless);
    Application::SetPersistentDataPath(ResolveDataDir(options.dataDir));
    Prefs::Open(Application::PersistentDataPath());

    // Fixed frames make headless runs deterministic and faster than real time.
    const bool fixedStep = options.headless;
    Time::Reset();
    Time::SetFixedFrameTime(fixedStep ? Time::kDefaultFixedFrameTime : 0.0f);

    // Assets outlive every scene, so they are made before the engine and go after it.
    GameAssets assets(GameAssets::DefaultFolder());
    Engine engine;
    UiLayoutSystem layout;
    engine.AddSystem(layout);
    RegisterScenes(engine, assets);
    if (!engine.LoadSceneNow(options.scene)) {
        std::fprintf(stderr, "brickvolley: unknown scene '%s'\n", options.scene.c_str());
        Prefs::Close();
        return 2;
    }

    int frame = 0;
    auto last = std::chrono::steady_clock::now();
    while (!Application::IsQuitRequested() && (!options.frames || frame < *options.frames)) {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(std::chrono::duration<float>(start - last).count());
        last = start;
        ++frame;
        if (!fixedStep) PaceFrame(start);
    }

    Application::OnQuit().Invoke();
    Application::ClearQuitRequest();
    Prefs::Close();
    return 0;
}

}  // namespace BrickVolley
