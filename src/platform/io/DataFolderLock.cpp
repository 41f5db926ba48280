// flock on FOLDER/brickvolley.lock; a request file beside it for showing the holder's window.
#include "platform/io/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {
// Never follows a link or blocks on a pipe put in the lock file's place.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

int OpenLockFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd >= 0 || (errno != EROFS && errno != EACCES)) return fd;
    // A lock file left in a folder that became read-only still locks, opened for reading.
    const int why = errno;
    const int reading = ::open(file.c_str(), O_RDONLY | kOpenFlags);
    if (reading < 0) errno = why;
    return reading;
}
}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder) {
    Result result;
    const std::filesystem::path file = folder / kFileName;
    const int fd = OpenLockFile(file);
    if (fd < 0) {
        result.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "cannot lock " + file.string() + ": not a regular file";
        ::close(fd);
        return result;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) result.status = Status::Taken;
        else result.error = "cannot lock " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return result;
    }
    result.status = Status::Held;
    result.lock.reset(new DataFolderLock(fd, folder));
    // A request left for an earlier holder is not meant for this one.
    ::unlink((folder / kShowRequestFileName).c_str());
    return result;
}

bool DataFolderLock::AskHolderToShow(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kShowRequestFileName;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | kOpenFlags, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

DataFolderLock::~DataFolderLock() { ::close(_fd); }

bool DataFolderLock::TakeShowRequest() {
    return ::unlink((_folder / kShowRequestFileName).c_str()) == 0;
}

}  // namespace Platform
