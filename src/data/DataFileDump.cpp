// Plain views of data files.
#include "data/DataFileDump.h"

#include "platform/io/JsonFile.h"
#include "data/DataDictGraph.h"
#include "platform/io/nrbf/GraphJson.h"
#include "platform/io/nrbf/GraphReader.h"

namespace Packs::DataManager {

namespace {
using nlohmann::json;

// {"Int32": 5} -> 5; records keep "$type" and have their lists and sets as arrays.
json Untag(const json& value) {
    // Works on the entry's top level only; what lies inside a record is returned as it stands.
    if (!value.is_object()) return value;
    // Without "$type", a single member is taken for a kind tag and its value returned. An object
    // with no members or several is kept whole.
    if (!value.contains("$type")) return value.size() == 1 ? value.begin().value() : value;
    const std::string type = value["$type"].is_string() ? value["$type"].get<std::string>() : std::string();
    if (type.starts_with("System.Collections.Generic.List`1") && value.contains("items")) return value["items"];
    if (type.starts_with("System.Collections.Generic.HashSet`1") && value.contains("values")) return value["values"];
    return value;
}

// .NET collections read as arrays, as in the JSON file's dump, at any depth.
json FlattenCollections(json node) {
    if (node.is_array()) {
        for (json& item : node) item = FlattenCollections(std::move(item));
        return node;
    }
    if (!node.is_object()) return node;
    const std::string type = node.contains("$type") && node["$type"].is_string() ? node["$type"].get<std::string>() : "";
    if (type.starts_with("System.Collections.Generic.List`1") && node.contains("_items") && node["_items"].is_array()) {
        json items = json::array();
        // _items is the list's backing array and may be longer than the list, so _size decides:
        // size 2 with [a, b, null, null] gives [a, b]. A missing or negative _size counts as 0.
        const size_t size = node.contains("_size") && node["_size"].is_number_unsigned() ? node["_size"].get<size_t>() : 0;
        // Bounded by the array as well, so a _size larger than _items does not read past its end.
        for (size_t i = 0; i < size && i < node["_items"].size(); ++i) items.push_back(FlattenCollections(node["_items"][i]));
        return items;
    }
    if (type.starts_with("System.Collections.Generic.HashSet`1") && node.contains("Elements"))
        return FlattenCollections(node["Elements"]);
    // Each member is replaced in place, so the record keeps its "$type" and its names while
    // collections inside it become arrays.
    for (auto& [key, value] : node.items()) value = FlattenCollections(std::move(value));
    return node;
}

// Primitives directly; objects through the graph's own JSON form, rooted at the object.
std::optional<json> NrbfValueToJson(Platform::Nrbf::Graph& graph, const Platform::Nrbf::Value& value, std::string& error) {
    // This is a result holding JSON null, not an empty optional; only the latter means failure.
    if (value.IsNull()) return nullptr;
    if (const auto* b = value.As<bool>()) return *b;
    if (const auto* i = value.As<int32_t>()) return *i;
    // Widened to the double that JSON numbers use here, so 0.1f shows as about 0.100000001.
    if (const auto* f = value.As<float>()) return static_cast<double>(*f);
    if (const auto* d = value.As<double>()) return *d;
    if (const std::string* text = graph.StringOf(value)) return *text;
    // A placeholder keeps the dump going, where ReadValue would refuse the whole file for the same
    // value.
    if (!value.Object()) return "(unsupported primitive)";
    // Moves the graph's root, so the entries must have been taken from the DataDict before the
    // first call.
    graph.SetRoot(*value.Object());
    // A chain of objects can be as deep as the file is long; deeper than people can read is refused.
    std::optional<json> parsed = Platform::ParseJson(Platform::Nrbf::GraphToJson(graph, false), error);
    if (!parsed) {
        error = "objects " + error;
        return std::nullopt;
    }
    return FlattenCollections(std::move(*parsed));
}

// The first character that is not white space decides. Empty or blank input is not JSON and goes
// to the binary reader.
bool LooksLikeJson(const std::string& bytes) {
    for (char c : bytes) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        return c == '{';
    }
    return false;
}
}  // namespace

std::optional<json> DumpJsonDataFile(const std::string& bytes, std::string& error) {
    const std::optional<json> parsed = Platform::ParseJson(bytes, error);
    if (!parsed) return std::nullopt;
    const json& root = *parsed;
    // The expected shape is {"_dict": {...}}; valid JSON of another shape is refused with its own
    // reason.
    if (!root.is_object() || !root.contains("_dict") || !root["_dict"].is_object()) {
        error = "not a data file: no _dict object";
        return std::nullopt;
    }
    json out = json::object();
    for (const auto& [key, value] : root["_dict"].items()) out[key] = Untag(value);
    return out;
}

std::optional<json> DumpBinaryDataFile(const std::string& bytes, std::string& error) {
    std::optional<Platform::Nrbf::Graph> graph = Platform::Nrbf::ReadGraph(bytes, &error);
    if (!graph) return std::nullopt;
    // Read in full before the loop, because NrbfValueToJson changes the root that ReadDataDict
    // starts from.
    const auto entries = BaseDataStorage::ReadDataDict(*graph, &error);
    if (!entries) return std::nullopt;
    json out = json::object();
    for (const Platform::Nrbf::DictionaryEntry& entry : *entries) {
        std::optional<json> value = NrbfValueToJson(*graph, entry.value, error);
        if (!value) {
            error = "'" + entry.key + "': " + error;
            return std::nullopt;
        }
        out[entry.key] = std::move(*value);
    }
    return out;
}

// Only the chosen format is tried, so the error always speaks of that one.
std::optional<json> DumpDataFile(const std::string& bytes, std::string& error) {
    if (LooksLikeJson(bytes)) return DumpJsonDataFile(bytes, error);
    return DumpBinaryDataFile(bytes, error);
}

}  // namespace Packs::DataManager
