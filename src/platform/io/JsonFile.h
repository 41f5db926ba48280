// Reading JSON from outside: bounded nesting, and configuration files whose content is one object.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Deeper JSON is refused: writing or walking it would recurse this deep.
inline constexpr int kMaxJsonDepth = 128;

// How deep arrays and objects nest in text (0 for a scalar); counted without parsing or recursion.
int JsonNestingDepth(std::string_view text);

// The text's JSON value; nothing, with the reason in error, when it is not JSON or nests deeper
// than maxDepth.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, int maxDepth = kMaxJsonDepth);

// The file's object; nothing, with "FILE: cannot be read", "FILE: not a JSON object" or
// "FILE: nested deeper than N levels" in error.
std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, std::string& error);

}  // namespace Platform
