// The application's place in the system: data folder, identity, pause and quit.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Event.h"

namespace Platform {

// Who the running program is; the game sets it once at start.
struct ApplicationIdentity {
    std::string identifier;    // reverse-domain name, "com.example.game"
    std::string productName;   // the name a person sees: the window title
    std::string version;       // the build's version
    std::string organization;  // the data folder's parent in the system's folder for such data
    std::string folderName;    // the data folder's own name
};

class Application {
public:
    // The persistent data folder (SDL's pref path, or --data-dir); made if missing.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& folder);
    // The system's folder for this application's data, made if missing (SDL's pref path for the
    // identity's organization and folder name); empty when the system has none.
    static std::filesystem::path SystemDataFolder();

    static void SetIdentity(ApplicationIdentity identity);
    static const ApplicationIdentity& Identity();
    static const std::string& Identifier() { return Identity().identifier; }
    static const std::string& Version() { return Identity().version; }
    static const std::string& ProductName() { return Identity().productName; }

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
