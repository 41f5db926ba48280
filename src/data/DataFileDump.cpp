// Plain views of data files.
#include "data/DataFileDump.h"

namespace Packs::DataManager {

namespace {
using nlohmann::json;

// {"Int32": 5} -> 5; records keep "$type" and have their lists and sets as arrays.
json Untag(const json& value) {
    if (!value.is_object()) return value;
    if (!value.contains("$type")) return value.size() == 1 ? value.begin().value() : value;
    const std::string type = value["$type"].is_string() ? value["$type"].get<std::string>() : std::string();
    if (type.starts_with("System.Collections.Generic.List`1") && value.contains("items")) return value["items"];
    if (type.starts_with("System.Collections.Generic.HashSet`1") && value.contains("values")) return value["values"];
    return value;
}

bool LooksLikeJson(const std::string& bytes) {
    for (char c : bytes) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        return c == '{';
    }
    return false;
}
}  // namespace

std::optional<json> DumpJsonDataFile(const std::string& bytes, std::string& error) {
    const json root = json::parse(bytes, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("_dict") || !root["_dict"].is_object()) {
        error = "not a data file: no _dict object";
        return std::nullopt;
    }
    json out = json::object();
    for (const auto& [key, value] : root["_dict"].items()) out[key] = Untag(value);
    return out;
}

std::optional<json> DumpDataFile(const std::string& bytes, std::string& error) {
    if (LooksLikeJson(bytes)) return DumpJsonDataFile(bytes, error);
    error = "neither a JSON data file nor a binary one";
    return std::nullopt;
}

}  // namespace Packs::DataManager
