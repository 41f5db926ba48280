// Shows a folder or a file in the system's file browser (desktop builds).
#pragma once

#include <string>
#include <vector>

namespace Packs {

class OpenInFileBrowser {
public:
    static std::string OSDescription();
    static bool IsInWinOS();
    static bool IsInMacOS();
    // Windows: explorer; macOS: open; elsewhere: xdg-open. A failure to start is swallowed.
    static void Open(const std::string& path);
    static void OpenInWin(const std::string& path);
    static void OpenInMac(const std::string& path);
    static void OpenInLinux(const std::string& path);

    // The argument lists the three operations start (program first); no shell is involved.
    static std::vector<std::string> WinCommand(const std::string& path);
    static std::vector<std::string> MacCommand(const std::string& path);
    static std::vector<std::string> LinuxCommand(const std::string& path);
};

}  // namespace Packs
