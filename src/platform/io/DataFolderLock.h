// One game per data folder: an advisory lock on a file in the folder, which the kernel releases
// when the process ends, however it ends, so a killed game never leaves a stale lock.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Platform {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "brickvolley.lock";
    // Made by a second start for the holder, which then shows its window.
    static constexpr const char* kShowRequestFileName = "brickvolley.show";

    enum class Status {
        Held,     // this process holds the folder
        Taken,    // another process holds it
        Failed,   // no lock could be made (a read-only folder, not a regular file): error says why
    };
    struct Result {
        Status status = Status::Failed;
        std::unique_ptr<DataFolderLock> lock;  // set when Held
        std::string error;
    };

    // Takes the folder's lock without waiting; the folder must exist. Held for as long as the
    // returned lock lives.
    static Result Acquire(const std::filesystem::path& folder);
    // Asks the process holding the folder to show its window; false when the request could not be
    // left (the folder is read-only).
    static bool AskHolderToShow(const std::filesystem::path& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True once for each request a second start left since the last call; cheap enough for a
    // few calls a second.
    bool TakeShowRequest();

private:
    DataFolderLock(int fd, std::filesystem::path folder) : _fd(fd), _folder(std::move(folder)) {}

    int _fd;                       // the locked file, open until the lock goes
    std::filesystem::path _folder;
};

}  // namespace Platform
