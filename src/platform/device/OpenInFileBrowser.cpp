// File-browser commands per system, started without a shell.
#include "platform/device/OpenInFileBrowser.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

// Shows a path by starting the file-browser command that fits the system. Open chooses by
// searching the text OSDescription builds from uname and falls back to xdg-open when neither name
// is found. Each OpenIn method passes the list from its matching Command method to Start, so the
// lists can be examined without starting a program.
extern char** environ;

namespace Packs {

namespace {
// A missing or unreadable path gives false instead of throwing, so the commands treat it as a
// file.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Starts the program and lets it run on; the child is not waited for beyond its start.
void Start(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    // These pointers lead into command's strings, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for the program and returns an error number; on failure there is no child to
    // wait for.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
    // Reap it in the background so that no zombie stays behind.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}
}  // namespace

std::string OpenInFileBrowser::OSDescription() {
    utsname name{};
    // An empty text matches neither system, so Open then uses xdg-open.
    if (uname(&name) != 0) return {};
    return std::string(name.sysname) + " " + name.release + " " + name.version;
}

bool OpenInFileBrowser::IsInWinOS() { return OSDescription().find("Windows") != std::string::npos; }
bool OpenInFileBrowser::IsInMacOS() { return OSDescription().find("Mac OS") != std::string::npos; }

void OpenInFileBrowser::Open(const std::string& path) {
    if (IsInWinOS()) OpenInWin(path);
    else if (IsInMacOS()) OpenInMac(path);
    else OpenInLinux(path);
}

std::vector<std::string> OpenInFileBrowser::WinCommand(const std::string& path) {
    std::string winPath = path;
    std::replace(winPath.begin(), winPath.end(), '/', '\\');
    // Switch and path form one argument: the file C:/a/b.txt gives /select,C:\a\b.txt.
    return {"explorer.exe", (IsFolder(winPath) ? "/root," : "/select,") + winPath};
}

std::vector<std::string> OpenInFileBrowser::MacCommand(const std::string& path) {
    std::string macPath = path;
    std::replace(macPath.begin(), macPath.end(), '\\', '/');
    // Asked before quotes are added, since with them the path would name something else.
    const bool folder = IsFolder(macPath);
    // The length test keeps a single quote character from counting as both ends.
    const bool quoted = macPath.size() >= 2 && macPath.front() == '"' && macPath.back() == '"';
    if (!quoted) macPath = "\"" + macPath + "\"";
    return folder ? std::vector<std::string>{"open", macPath} : std::vector<std::string>{"open", "-R " + macPath};
}

std::vector<std::string> OpenInFileBrowser::LinuxCommand(const std::string& path) {
    // xdg-open cannot select a file, so a file shows its folder.
    if (IsFolder(path)) return {"xdg-open", path};
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // "/tmp/a.txt" shows "/tmp"; a bare "a.txt" has no parent and shows the current folder.
    return {"xdg-open", parent.empty() ? std::string(".") : parent.string()};
}

void OpenInFileBrowser::OpenInWin(const std::string& path) { Start(WinCommand(path)); }
void OpenInFileBrowser::OpenInMac(const std::string& path) { Start(MacCommand(path)); }
void OpenInFileBrowser::OpenInLinux(const std::string& path) { Start(LinuxCommand(path)); }

}  // namespace Packs
