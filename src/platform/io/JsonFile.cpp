// JSON with a nesting bound, and one JSON object from a file.
#include "platform/io/JsonFile.h"

#include <algorithm>

#include "platform/io/Files.h"

namespace Platform {

// Brackets inside strings do not count: {"a":[1,{"b":"]"}]} gives 3. Text that is not valid JSON
// still gets a number, and a stray closing bracket cannot take the depth below 0.
int JsonNestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, int maxDepth) {
    // The depth is checked before the parser builds any value, so text that is too deep is never
    // turned into a tree.
    if (JsonNestingDepth(text) > maxDepth) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    // With false as the last argument the parser throws nothing and marks bad input as a discarded
    // value.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return value;
}

std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string why;
    std::optional<nlohmann::json> root = ParseJson(*text, why);
    if (!root) {
        // The comparison relies on the exact wording ParseJson uses; change both together.
        error = file.string() + ": " + (why == "not valid JSON" ? "not a JSON object" : why);
        return std::nullopt;
    }
    if (!root->is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    return root;
}

}  // namespace Platform
