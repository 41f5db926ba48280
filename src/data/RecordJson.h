// Records and dictionary values to JSON and back, for the JSON data file and for dumps.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "data/DataValue.h"

namespace Packs::DataManager {

// A record as {"$type": name, field: value...}; nested records and lists as objects and arrays.
nlohmann::json RecordToJson(SavedRecord& record);
// Fills the record's fields from the object; missing fields keep their defaults. False (with the
// reason) when a field has the wrong JSON type. Members no field reads (a newer version's) are
// added to unknownFields as "Class.member" when it is given.
bool RecordFromJson(const nlohmann::json& json, SavedRecord& record, std::string& error,
                    std::set<std::string>* unknownFields = nullptr);

// A dictionary value in the JSON data file: primitives tagged with their kind ({"Int32": 5}),
// so that every value reads back as the kind it was written.
nlohmann::json ValueToTaggedJson(const DataValue& value);
std::optional<DataValue> ValueFromTaggedJson(const nlohmann::json& json, std::string& error,
                                             std::set<std::string>* unknownFields = nullptr);

// A dictionary value for people to read: primitives as plain JSON values.
nlohmann::json ValueToPlainJson(const DataValue& value);

}  // namespace Packs::DataManager
