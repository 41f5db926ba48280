// One JSON object from a file.
#include "platform/io/JsonFile.h"

#include "platform/io/Files.h"

namespace Platform {

std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    return root;
}

}  // namespace Platform
