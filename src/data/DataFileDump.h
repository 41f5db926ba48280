// Any storage data file as plain JSON for people: key -> value, records with "$type".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Packs::DataManager {

// Tells the JSON file from the binary one by content. Nothing, with the reason, when neither reads.
// An object shared in the binary file is written once, with "$id", and as {"$ref": id} after.
std::optional<nlohmann::json> DumpDataFile(const std::string& bytes, std::string& error);

// The JSON data file's entries without their kind tags; needs no record type to be known.
std::optional<nlohmann::json> DumpJsonDataFile(const std::string& bytes, std::string& error);

// Why the game's own loader refuses the file (its limits, a damaged record); empty when it loads.
// The record types must be registered.
std::string LoadRefusal(const std::string& bytes);

}  // namespace Packs::DataManager
