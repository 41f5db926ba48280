// POSIX file reads and writes: regular files only, size-bounded reads; temporary file, fsync,
// rename, fsync of the folder for writes; read-only mappings.
#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace Platform {

namespace {
// Reads errno as it is at the call, so it must run before any cleanup that could change errno.
std::string ErrnoText() { return std::strerror(errno); }

FileRead Unreadable(const std::string& why) {
    FileRead result;
    result.status = FileReadStatus::Unreadable;
    result.error = why;
    return result;
}

// Closes the descriptor on every return path. A negative value from a failed open may be held too
// and is not closed; copying is deleted because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};
}  // namespace

FileRead ReadFileChecked(const std::filesystem::path& path, uint64_t maxBytes) {
    // Non-blocking, so that opening a named pipe returns at once; it is refused below.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        // ENOENT comes both from a path with no file and from a link whose target is gone.
        // WriteTargetOf tells them apart: only the first falls through to the default FileRead,
        // which is Missing.
        if (errno != ENOENT) return Unreadable(ErrnoText());
        std::string dangling;
        if (!WriteTargetOf(path, &dangling)) return Unreadable(dangling);
        return FileRead{};
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return Unreadable(ErrnoText());
    if (!S_ISREG(info.st_mode)) return Unreadable("not a regular file");
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        return Unreadable("larger than " + std::to_string(maxBytes) + " bytes");
    FileRead result;
    // The size from fstat is only a first guess. A 100-byte file fills the buffer at once, the
    // buffer grows to 100 + 4096 + 50 = 4246, the next read returns 0, and the final resize cuts
    // it back to 100.
    result.bytes.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    for (;;) {
        // The file may grow while it is read; one byte past the limit is enough to refuse it.
        if (filled == result.bytes.size()) {
            if (filled > maxBytes) return Unreadable("larger than " + std::to_string(maxBytes) + " bytes");
            result.bytes.resize(std::min<uint64_t>(maxBytes + 1, filled + 4096 + filled / 2));
        }
        const ssize_t n = ::read(fd.Get(), result.bytes.data() + filled, result.bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Unreadable(ErrnoText());
        }
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    if (filled > maxBytes) return Unreadable("larger than " + std::to_string(maxBytes) + " bytes");
    result.bytes.resize(filled);
    result.status = FileReadStatus::Read;
    return result;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    FileRead read = ReadFileChecked(path);
    if (!read.Ok()) return std::nullopt;
    return std::move(read.bytes);
}

// Any failure gives null without a reason. An empty file is refused up front because mmap rejects
// a length of zero.
std::unique_ptr<MappedFile> MappedFile::Open(const std::filesystem::path& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return nullptr;
    const auto size = static_cast<size_t>(info.st_size);
    // The mapping outlives the descriptor.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
    if (data == MAP_FAILED) return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(data, size));
}

MappedFile::~MappedFile() { ::munmap(const_cast<void*>(_data), _size); }

namespace {
// Always returns false, so a caller can return its result directly. Call it before close or
// unlink, which may overwrite the errno it reports.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + ErrnoText();
    return false;
}

// One write may take fewer bytes than asked: if 4 of 10 go out, the next call starts at offset 4
// with 6 left. Empty content succeeds without a write.
bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// A bare name such as "prefs.json" has an empty parent path, which cannot be opened or listed, so
// it becomes ".".
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string TemporaryPrefix(const std::filesystem::path& path) { return "." + path.filename().string() + "."; }

// As many links as the kernel follows in one path.
constexpr int kMaxLinkHops = 40;
}  // namespace

// Follows links one at a time with lstat, which looks at the link itself. With a -> b -> c and c
// missing, hop 2 fails with ENOENT and the write is refused; at hop 0 the same error only means a
// new file.
std::optional<std::filesystem::path> WriteTargetOf(const std::filesystem::path& path, std::string* error) {
    std::filesystem::path current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT && hop > 0) {
                if (error) *error = "a link to " + current.string() + ", which is missing";
                return std::nullopt;
            }
            // A file not made yet, or one the write itself will report on.
            return current;
        }
        if (!S_ISLNK(info.st_mode)) return current;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec) {
            if (error) *error = "a link that cannot be read: " + ec.message();
            return std::nullopt;
        }
        // A relative target counts from the link's own folder, not the working directory: "data/p"
        // pointing to "../real/p" becomes "data/../real/p".
        current = target.is_absolute() ? target : FolderOf(current) / target;
    }
    if (error) *error = "links that lead round in a loop";
    return std::nullopt;
}

// Best effort: a folder that cannot be opened or synced is passed over silently.
void SyncFolder(const std::filesystem::path& folder) {
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool WriteFileAtomic(const std::filesystem::path& requested, const std::string& bytes, std::string* error) {
    std::string why;
    const std::optional<std::filesystem::path> target = WriteTargetOf(requested, &why);
    if (!target) {
        if (error) *error = "cannot write " + requested.string() + ": it is " + why;
        return false;
    }
    const std::filesystem::path& path = *target;
    // The temporary file goes in the target's own folder because rename cannot cross file systems.
    const std::filesystem::path folder = FolderOf(path);
    // mkstemp fills the six letters; IsTemporaryFileOf knows the shape.
    std::string temp = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(error, "cannot create a file in " + folder.string());
    // The data must be on the disk before the rename; otherwise a power cut could leave the
    // target's name on incomplete content.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const bool failed = Fail(error, "cannot write " + path.string());
        ::close(fd);
        ::unlink(temp.c_str());
        return failed;
    }
    ::fchmod(fd, 0644);
    // Some file systems report a delayed write error only at close, so the old file is not
    // replaced until close succeeds.
    if (::close(fd) != 0) {
        const bool failed = Fail(error, "cannot write " + path.string());
        ::unlink(temp.c_str());
        return failed;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const bool failed = Fail(error, "cannot replace " + path.string());
        ::unlink(temp.c_str());
        return failed;
    }
    // The rename itself must reach the disk too.
    SyncFolder(folder);
    return true;
}

// For "prefs.json" the prefix ".prefs.json." has 12 characters, so a match has exactly 18. The
// length test keeps out the temporary files of "prefs.json.bak", which share the prefix but have
// 22.
bool IsTemporaryFileOf(const std::filesystem::path& candidate, const std::filesystem::path& path) {
    const std::string name = candidate.filename().string();
    const std::string prefix = TemporaryPrefix(path);
    return FolderOf(candidate) == FolderOf(path) && name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

namespace {
// Links the file under a second name, then drops the first when moving. When copying, both names
// share one file, so the kept content survives a later save only because WriteFileAtomic replaces
// the name instead of writing in place.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, const std::string& tag, bool move,
                                               std::string* error) {
    const auto seconds = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
    const std::string base = file.string() + "." + tag + "-" + std::to_string(seconds);
    // Tries the plain name first, then "-2" up to "-999".
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::filesystem::path aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // link() never replaces an existing name, so a name taken meanwhile is not lost either.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            if (move) ::unlink(file.c_str());
            SyncFolder(FolderOf(file));
            return aside;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: rename or copy, after checking the name is free.
        std::error_code ec;
        // Other link errors arrive here too, such as a missing source; the rename or copy then
        // fails and supplies the reason. The check matters because rename would replace an
        // existing file.
        if (std::filesystem::exists(aside, ec)) continue;
        if (move) std::filesystem::rename(file, aside, ec);
        else std::filesystem::copy_file(file, aside, ec);
        if (!ec) {
            SyncFolder(FolderOf(file));
            return aside;
        }
        if (error) *error = ec.message();
        return std::nullopt;
    }
    if (error) *error = "no free name beside it";
    return std::nullopt;
}
}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, const std::string& tag,
                                               std::string* error) {
    return KeepAside(file, tag, true, error);
}

std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, const std::string& tag,
                                               std::string* error) {
    return KeepAside(file, tag, false, error);
}

// Pass the resolved target, since temporary files are named after it, and do not run this during a
// write to the same path: the file in progress matches too. A folder that cannot be listed counts
// as 0.
int RemoveTemporaryFilesOf(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::directory_iterator folder(FolderOf(path), error);
    if (error) return 0;
    int removed = 0;
    for (const auto& entry : folder) {
        if (!IsTemporaryFileOf(entry.path(), path) || !entry.is_regular_file(error)) continue;
        if (std::filesystem::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

}  // namespace Platform
