// Application state shared by the main loop and the game.
#include "platform/core/Application.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <system_error>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {
// Keeps the application-wide settings and flags in one shared state object, which the static
// methods of Application read and write. Setting the data path also creates the folder, and a
// change of pause is passed on to the current engine and then to the subscribers of onPause.
// Quitting is only a flag here: asking to quit sets it, and none of these methods raises onQuit.
// The identity has to be set before the system data folder is asked for, since that path is built
// from it.
struct AppState {
    ApplicationIdentity identity;
    std::filesystem::path dataPath;
    bool headless = false;
    bool paused = false;
    bool quitRequested = false;
    int targetFrameRate = 60;
    bool vsync = true;
    bool runInBackground = true;
    Event<bool> onPause;
    Event<> onQuit;
};

// Built on the first call, so code that runs during static initialisation can already use it.
AppState& State() {
    static AppState state;
    return state;
}
}  // namespace

const std::filesystem::path& Application::PersistentDataPath() { return State().dataPath; }

void Application::SetPersistentDataPath(const std::filesystem::path& folder) {
    // With an error_code a failure is logged instead of thrown, and the path is stored either way.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("Cannot create the data folder " + folder.string() + ": " + error.message());
    State().dataPath = folder;
}

void Application::SetIdentity(ApplicationIdentity identity) { State().identity = std::move(identity); }

const ApplicationIdentity& Application::Identity() { return State().identity; }

std::filesystem::path Application::SystemDataFolder() {
    const ApplicationIdentity& identity = State().identity;
    // SDL allocates this string, so it goes back through SDL_free once the path has copied it.
    char* folder = SDL_GetPrefPath(identity.organization.c_str(), identity.folderName.c_str());
    if (!folder) return {};
    std::filesystem::path path(folder);
    SDL_free(folder);
    return path;
}

bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

void Application::NotifyPause(bool paused) {
    AppState& state = State();
    if (state.paused == paused) return;
    // Set before anyone is told, so callbacks that ask IsPaused see the new value.
    state.paused = paused;
    if (Engine* engine = Engine::TryCurrent()) engine->NotifyPause(paused);
    state.onPause.Invoke(paused);
}

bool Application::IsPaused() { return State().paused; }
Event<bool>& Application::OnPause() { return State().onPause; }

void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }
Event<>& Application::OnQuit() { return State().onQuit; }

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }
bool Application::VSync() { return State().vsync; }
void Application::SetVSync(bool on) { State().vsync = on; }
bool Application::RunInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool on) { State().runInBackground = on; }

}  // namespace Platform
