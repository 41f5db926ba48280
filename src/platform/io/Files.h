// Bounded whole-file reads and crash-safe writes in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

// Files the game reads whole are small; anything larger is refused rather than filling memory.
inline constexpr uint64_t kMaxReadBytes = uint64_t{64} << 20;

enum class FileReadStatus {
    Read,        // bytes hold the whole file
    Missing,     // no file at the path
    Unreadable,  // it exists but cannot be read: permissions, an I/O error, not a regular file, too large
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;
    std::string error;  // why, when not Read

    bool Ok() const { return status == FileReadStatus::Read; }
};

// Reads a regular file of at most maxBytes; never blocks on a pipe or device and never reads one.
// A symbolic link is read through; one whose target is missing is Unreadable, not Missing, so
// that a save never replaces a link to a drive that is not mounted.
FileRead ReadFileChecked(const std::filesystem::path& path, uint64_t maxBytes = kMaxReadBytes);

// The file's bytes, or nothing when it cannot be read (ReadFileChecked with the default limit).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Where a write to path lands: path itself, or the file its symbolic link (or chain of links)
// leads to, so that the link stays. Nothing, with the reason, when a link's target is missing or
// the links loop.
std::optional<std::filesystem::path> WriteTargetOf(const std::filesystem::path& path, std::string* error = nullptr);

// Writes a new file beside the target, flushes it to the disk and renames it over the target, so
// the old content stays whole until the new one is. A link at path is written through
// (WriteTargetOf). False (and error set) on any failure; the target is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);

// The temporary files WriteFileAtomic makes for path (beside the file itself, not a link to it),
// which a killed process leaves behind.
bool IsTemporaryFileOf(const std::filesystem::path& candidate, const std::filesystem::path& path);
// Removes them; how many went.
int RemoveTemporaryFilesOf(const std::filesystem::path& path);

// Moves a file that must not be overwritten aside, to "FILE.TAG-SECONDS" (with "-2", "-3"... when
// that name is taken, so two files kept in the same second both stay). The new path, or nothing
// with the reason in error.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, const std::string& tag,
                                               std::string* error = nullptr);
// The same, leaving file where it is: the target of a link keeps its name, so that the next save
// through the link replaces it (a save never writes through a link to a missing file).
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, const std::string& tag,
                                               std::string* error = nullptr);

// Makes sure a rename in folder has reached the disk.
void SyncFolder(const std::filesystem::path& folder);

// A regular file's bytes mapped read-only for as long as this lives, read from the disk only
// where they are touched: for large files of which a reader needs parts (font files).
class MappedFile {
public:
    // Null when the file is missing, empty, not a regular file or cannot be mapped.
    static std::unique_ptr<MappedFile> Open(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* Data() const { return _data; }
    size_t Size() const { return _size; }

private:
    MappedFile(const void* data, size_t size) : _data(data), _size(size) {}

    const void* _data;
    size_t _size;
};

}  // namespace Platform
