// Any storage data file as plain JSON for people: key -> value, records with "$type".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Packs::DataManager {

// Tells the JSON file from the binary one by content. Nothing, with the reason, when neither reads.
std::optional<nlohmann::json> DumpDataFile(const std::string& bytes, std::string& error);

// The JSON data file's entries without their kind tags; needs no record type to be known.
std::optional<nlohmann::json> DumpJsonDataFile(const std::string& bytes, std::string& error);

}  // namespace Packs::DataManager
