// {"_dict": {key: tagged value}} as the JSON data file.
#include "data/JsonDataStorage.h"

#include <set>

#include "data/RecordJson.h"
#include "platform/io/JsonFile.h"

namespace Packs::DataManager::BaseDataStorage {

namespace {
// The "$type" of an entry's record when no record type of this build has it.
std::optional<std::string> UnknownRecordType(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto type = value.find("$type");
    // A "$type" that is not a string gives nothing here, so the entry goes on to
    // ValueFromTaggedJson and is refused there instead of being skipped.
    if (type == value.end() || !type->is_string() || SavedRecordTypes::Make(type->get<std::string>())) return std::nullopt;
    return type->get<std::string>();
}
}  // namespace

// One unreadable entry fails the whole file; only unknown types and unknown fields are forgiven,
// and only when the caller passes skipped. Without it, an unknown type reaches ValueFromTaggedJson
// and becomes the error.
std::unique_ptr<DataDict> ParseJsonDataFile(const std::string& bytes, std::string& error, std::vector<std::string>* skipped) {
    const std::optional<nlohmann::json> parsed = Platform::ParseJson(bytes, error);
    if (!parsed) return nullptr;
    const nlohmann::json& root = *parsed;
    auto entries = root.is_object() ? root.find("_dict") : root.end();
    // A root that is no object was given end() above, so this one test covers it and a missing
    // "_dict" alike.
    if (entries == root.end() || !entries->is_object()) {
        error = "no _dict object";
        return nullptr;
    }
    auto dict = std::make_unique<DataDict>();
    for (const auto& [key, value] : entries->items()) {
        if (skipped) {
            if (const std::optional<std::string> unknown = UnknownRecordType(value)) {
                skipped->push_back("'" + key + "': unknown record type " + *unknown);
                continue;
            }
        }
        // A set, so a field unknown in fifty items of one list is named once.
        std::set<std::string> unknownFields;
        std::optional<DataValue> parsed = ValueFromTaggedJson(value, error, skipped ? &unknownFields : nullptr);
        if (!parsed) {
            error = "'" + key + "': " + error;
            return nullptr;
        }
        if (!unknownFields.empty()) {
            std::string names;
            // Names are gathered only when skipped was given, so the pointer is not null here.
            for (const std::string& name : unknownFields) names += (names.empty() ? "" : ", ") + name;
            skipped->push_back("'" + key + "': fields this version does not know (" + names + ")");
        }
        dict->SetData(key, std::move(*parsed));
    }
    return dict;
}

AbstractDataStorage::ReadResult JsonDataStorage::ParseDataFile(const std::string& bytes) const {
    ReadResult result;
    result.dict = ParseJsonDataFile(bytes, result.error, &result.skipped);
    return result;
}

std::optional<std::string> JsonDataStorage::Encode(const DataDict& currentData) const {
    nlohmann::json entries = nlohmann::json::object();
    // Each value keeps its kind as a tag: an int32_t 5 becomes {"Int32": 5} and a double 5 stays a
    // Double when read back.
    for (const auto& [key, value] : currentData.Entries()) entries[key] = ValueToTaggedJson(value);
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    return nlohmann::json{{"_dict", std::move(entries)}}.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Packs::DataManager::BaseDataStorage
