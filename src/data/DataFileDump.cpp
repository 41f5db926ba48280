// Plain views of data files.
#include "data/DataFileDump.h"

#include "data/BinaryDataStorage.h"
#include "data/DataDictGraph.h"
#include "data/JsonDataStorage.h"
#include "platform/io/JsonFile.h"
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

// The items of an array as GraphToJson writes it: plain, or wrapped with its "$id" when shared.
const json* ArrayItems(const json& node) {
    if (node.is_array()) return &node;
    if (node.is_object() && node.contains("$values") && node["$values"].is_array()) return &node["$values"];
    return nullptr;
}

// A collection read as an array keeps the id that later "$ref"s name.
json KeepId(const json& collection, json items) {
    if (!collection.contains("$id")) return items;
    return json{{"$id", collection["$id"]}, {"$values", std::move(items)}};
}

// .NET collections read as arrays, as in the JSON file's dump, at any depth.
json FlattenCollections(json node) {
    if (node.is_array()) {
        for (json& item : node) item = FlattenCollections(std::move(item));
        return node;
    }
    if (!node.is_object()) return node;
    const std::string type = node.contains("$type") && node["$type"].is_string() ? node["$type"].get<std::string>() : "";
    if (type.starts_with("System.Collections.Generic.List`1") && node.contains("_items")) {
        if (const json* all = ArrayItems(node["_items"])) {
            json items = json::array();
            const size_t size = node.contains("_size") && node["_size"].is_number_unsigned() ? node["_size"].get<size_t>() : 0;
            for (size_t i = 0; i < size && i < all->size(); ++i) items.push_back(FlattenCollections((*all)[i]));
            return KeepId(node, std::move(items));
        }
    }
    if (type.starts_with("System.Collections.Generic.HashSet`1") && node.contains("Elements"))
        return KeepId(node, FlattenCollections(node["Elements"]));
    for (auto& [key, value] : node.items()) value = FlattenCollections(std::move(value));
    return node;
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
    const auto entries = BaseDataStorage::ReadDataDict(*graph, &error);
    if (!entries) return std::nullopt;
    std::vector<Platform::Nrbf::Value> values;
    values.reserve(entries->size());
    for (const Platform::Nrbf::DictionaryEntry& entry : *entries) values.push_back(entry.value);
    // All entries in one pass, as the game's loader reads them: an object that several entries
    // (or slots) share is written out once and named by "$ref" after, so the text stays as long
    // as the file whatever it shares. A chain of objects can be as deep as the file is long;
    // deeper than people can read is refused.
    std::optional<json> parsed = Platform::ParseJson(Platform::Nrbf::ValuesToJson(*graph, values), error);
    if (!parsed || !parsed->is_array() || parsed->size() != entries->size()) {
        error = "objects " + error;
        return std::nullopt;
    }
    json out = json::object();
    for (size_t i = 0; i < entries->size(); ++i) out[(*entries)[i].key] = FlattenCollections(std::move((*parsed)[i]));
    return out;
}

// Only the chosen format is tried, so the error always speaks of that one.
std::optional<json> DumpDataFile(const std::string& bytes, std::string& error) {
    if (LooksLikeJson(bytes)) return DumpJsonDataFile(bytes, error);
    return DumpBinaryDataFile(bytes, error);
}

std::string LoadRefusal(const std::string& bytes) {
    std::string error;
    // Entries of unknown record types are left out by the game, not refused.
    std::vector<std::string> skipped;
    if (LooksLikeJson(bytes)) {
        if (!BaseDataStorage::ParseJsonDataFile(bytes, error, &skipped)) return error;
    } else if (!bytes.empty() && !BaseDataStorage::ParseBinaryDataFile(bytes, error, &skipped)) {
        return error;
    }
    return {};
}

}  // namespace Packs::DataManager
