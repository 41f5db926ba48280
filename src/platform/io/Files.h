// Whole-file reads and crash-safe writes in the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes a new file beside the target, flushes it to the disk and renames it over the target, so
// the old content stays whole until the new one is. False (and error set) on any failure; the
// target is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);

}  // namespace Platform
