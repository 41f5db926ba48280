// The application's place in the system: data folder, identity, pause and quit.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Event.h"

namespace Platform {

class Application {
public:
    // The persistent data folder (SDL's pref path, or --data-dir); made if missing.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& folder);
    static const std::string& Identifier();
    static const std::string& Version();
    static const std::string& ProductName();

    static bool IsHeadless();
    static void SetHeadless(bool headless);

    // Window minimised or focus lost: true; restored: false. Repeats of the same state are dropped.
    static void NotifyPause(bool paused);
    static bool IsPaused();
    static Event<bool>& OnPause();

    // Asks the main loop to end after this frame; OnQuit is raised before it ends.
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();
    static Event<>& OnQuit();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool VSync();
    static void SetVSync(bool on);
    static bool RunInBackground();
    static void SetRunInBackground(bool on);
};

}  // namespace Platform
