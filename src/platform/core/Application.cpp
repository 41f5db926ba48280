// Application state shared by the main loop and the game.
#include "platform/core/Application.h"

#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {
struct AppState {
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

AppState& State() {
    static AppState state;
    return state;
}
}  // namespace

const std::filesystem::path& Application::PersistentDataPath() { return State().dataPath; }

void Application::SetPersistentDataPath(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("Cannot create the data folder " + folder.string() + ": " + error.message());
    State().dataPath = folder;
}

const std::string& Application::Identifier() {
    static const std::string id = "com.brickvolley.game";
    return id;
}

const std::string& Application::Version() {
    static const std::string version = "0.1.0";
    return version;
}

const std::string& Application::ProductName() {
    static const std::string name = "Brick Volley";
    return name;
}

bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

void Application::NotifyPause(bool paused) {
    AppState& state = State();
    if (state.paused == paused) return;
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
