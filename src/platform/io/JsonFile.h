// Reading a configuration file whose whole content is one JSON object.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Platform {

// The file's object; nothing, with "FILE: cannot be read" or "FILE: not a JSON object" in error.
std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, std::string& error);

}  // namespace Platform
