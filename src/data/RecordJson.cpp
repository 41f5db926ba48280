// JSON visitors over saved records.
#include "data/RecordJson.h"

#include <cmath>
#include <limits>
#include <set>

namespace Packs::DataManager {

namespace {

using nlohmann::json;

// JSON has no NaN or infinity (the writer would put null, which no reader takes back), so those
// are written as the words .NET uses for them.
json NumberJson(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

// Takes back what NumberJson writes: a JSON number, integers included, or one of the three words
// in exactly that spelling. On false, out is left as it was.
bool NumberFromJson(const json& in, double& out) {
    if (in.is_number()) {
        out = in.get<double>();
        return true;
    }
    if (!in.is_string()) return false;
    const std::string& word = in.get_ref<const std::string&>();
    if (word == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else if (word == "Infinity") out = std::numeric_limits<double>::infinity();
    else if (word == "-Infinity") out = -std::numeric_limits<double>::infinity();
    else return false;
    return true;
}

// A JSON integer within Int32; an unsigned one is never taken for a negative.
std::optional<int32_t> Int32FromJson(const json& in) {
    // The unsigned case comes first because is_number_integer is true for unsigned numbers too.
    // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check below;
    // here it exceeds 2147483647 and gives nothing.
    if (in.is_number_unsigned()) {
        const uint64_t wide = in.get<uint64_t>();
        if (wide > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<int32_t>(wide);
    }
    // A number with a fraction part or exponent is a float to the parser, so 5.0 is refused
    // although its value is whole.
    if (!in.is_number_integer()) return std::nullopt;
    const int64_t wide = in.get<int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(wide);
}

// Handed to a record's VisitFields, which calls one method for each field; the value lands in the
// object under the field's name. The references are mutable because JsonReader fills records
// through the same interface; the writer leaves the plain values unchanged.
class JsonWriter : public FieldVisitor {
public:
    explicit JsonWriter(json& out) : _out(out) {}
    void Bool(const char* name, bool& v) override { _out[name] = v; }
    void Int(const char* name, int32_t& v) override { _out[name] = v; }
    void Float(const char* name, float& v) override { _out[name] = NumberJson(v); }
    void Double(const char* name, double& v) override { _out[name] = NumberJson(v); }
    void String(const char* name, std::string& v) override { _out[name] = v; }
    void Record(const char* name, RecordSlot& slot) override {
        SavedRecord* nested = slot.Get();
        // An empty slot is written as null rather than left out, since JsonReader clears the slot
        // on null but leaves it alone when the member is absent.
        _out[name] = nested ? RecordToJson(*nested) : json(nullptr);
    }
    void RecordList(const char* name, RecordListSlot& list) override {
        json items = json::array();
        for (size_t i = 0; i < list.Size(); ++i) items.push_back(RecordToJson(list.At(i)));
        _out[name] = std::move(items);
    }

private:
    json& _out;
};

// Fills a record through the same VisitFields walk that JsonWriter uses. An absent member leaves
// the field at the value it had, so records written before a field existed still load. The first
// failure stops the reading: later fields are visited but not touched.
class JsonReader : public FieldVisitor {
public:
    JsonReader(const json& in, std::string& error, std::set<std::string>* unknownFields)
        : _in(in), _error(error), _unknownFields(unknownFields) {}
    // The caller's error string is itself the failure flag, shared with nested records. It must be
    // empty when the reading starts, or every field counts as already failed.
    bool Ok() const { return _error.empty(); }

    void Bool(const char* name, bool& v) override { Read(name, v, &json::is_boolean); }
    void Int(const char* name, int32_t& v) override { Read(name, v, &json::is_number_integer); }
    void Float(const char* name, float& v) override {
        double d = 0;
        if (ReadNumber(name, d)) v = static_cast<float>(d);
    }
    void Double(const char* name, double& v) override { ReadNumber(name, v); }
    void String(const char* name, std::string& v) override { Read(name, v, &json::is_string); }
    void Record(const char* name, RecordSlot& slot) override {
        const json* field = Find(name);
        if (!field) return;
        if (field->is_null()) return slot.Clear();
        if (!field->is_object()) return Fail(name, "an object");
        // A nested failure has already put its reason in the shared _error, so nothing is added
        // here.
        if (!RecordFromJson(*field, slot.MakeNew(), _error, _unknownFields)) return;
    }
    void RecordList(const char* name, RecordListSlot& list) override {
        const json* field = Find(name);
        if (!field) return;
        if (!field->is_array()) return Fail(name, "an array");
        // Cleared only once the member is known to be an array, so an absent or wrong member
        // leaves the old items. Without this, the loaded items would be appended to those the
        // record already holds.
        list.Clear();
        for (const json& item : *field) {
            if (!item.is_object()) return Fail(name, "an array of objects");
            if (!RecordFromJson(item, list.Append(), _error, _unknownFields)) return;
        }
    }

private:
    const json* Find(const char* name) const {
        // After a failure each field looks absent, which ends all further reading without a check
        // in every visitor method.
        if (!Ok()) return nullptr;
        auto it = _in.find(name);
        return it == _in.end() ? nullptr : &*it;
    }
    // check is the json predicate that the member must satisfy, such as is_string. It is tested
    // before get, which throws on a kind it cannot convert.
    template <class T>
    bool Read(const char* name, T& v, bool (json::*check)() const noexcept) {
        const json* field = Find(name);
        if (!field) return false;
        if (!((*field).*check)()) {
            Fail(name, "another kind");
            return false;
        }
        // is_number_integer says nothing about size: 3000000000 passes it, and a plain get would
        // wrap to a negative number. Int32FromJson refuses it and the field fails.
        if constexpr (std::is_same_v<T, int32_t>) {
            const std::optional<int32_t> narrow = Int32FromJson(*field);
            if (!narrow) {
                Fail(name, "a 32-bit integer");
                return false;
            }
            v = *narrow;
        } else {
            v = field->get<T>();
        }
        return true;
    }
    bool ReadNumber(const char* name, double& v) {
        const json* field = Find(name);
        if (!field) return false;
        if (NumberFromJson(*field, v)) return true;
        Fail(name, "a number");
        return false;
    }
    void Fail(const char* name, const std::string& expected) {
        // Keeps the first reason, so a later complaint cannot replace the one that explains the
        // failure.
        if (Ok()) _error = std::string("field '") + name + "' is not " + expected;
    }

    const json& _in;
    std::string& _error;
    std::set<std::string>* _unknownFields;  // where members no field reads are noted; may be null
};

}  // namespace

// The record is not const because VisitFields hands out mutable references. Nested records and
// list items come back through here, so they carry their own "$type" too.
json RecordToJson(SavedRecord& record) {
    json out = json::object();
    out["$type"] = record.TypeName();
    // A string set is written directly as an array under "values", without visiting fields;
    // RecordFromJson has the matching branch.
    if (auto* set = dynamic_cast<SavedStringSet*>(&record)) {
        out["values"] = set->values;
        return out;
    }
    JsonWriter writer(out);
    record.VisitFields(writer);
    return out;
}

// Fills a record the caller has already made, and does not compare "$type" with it: for nested
// records the slot or list decides the type. On false the record may be partly filled, so
// ValueFromTaggedJson drops it.
bool RecordFromJson(const json& in, SavedRecord& record, std::string& error, std::set<std::string>* unknownFields) {
    if (auto* set = dynamic_cast<SavedStringSet*>(&record)) {
        auto values = in.find("values");
        if (values == in.end()) return true;
        if (!values->is_array()) {
            error = "field 'values' is not an array";
            return false;
        }
        set->values.clear();
        for (const json& v : *values) {
            if (!v.is_string()) {
                error = "field 'values' holds a non-string";
                return false;
            }
            set->values.insert(v.get<std::string>());
        }
        return true;
    }
    JsonReader reader(in, error, unknownFields);
    record.VisitFields(reader);
    if (unknownFields && in.is_object()) {
        // Members a newer version added are not read; they are noted for the caller to tell.
        const std::set<std::string> known = FieldNamesOf(record);
        // "$type" is written beside the fields but is not one of them, so it is left out. Names
        // carry their record's type, as in "Type.field", because nested records add to the same
        // set.
        for (const auto& [key, value] : in.items())
            if (key != "$type" && !known.contains(key)) unknownFields->insert(record.TypeName() + "." + key);
    }
    return reader.Ok();
}

// The inverse of ValueFromTaggedJson. An empty reference and a null record pointer both become
// null, and both come back as monostate.
json ValueToTaggedJson(const DataValue& value) {
    struct Tagger {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(bool v) const { return {{"Boolean", v}}; }
        json operator()(int32_t v) const { return {{"Int32", v}}; }
        json operator()(float v) const { return {{"Single", NumberJson(v)}}; }
        json operator()(double v) const { return {{"Double", NumberJson(v)}}; }
        json operator()(const std::string& v) const { return {{"String", v}}; }
        json operator()(const std::shared_ptr<SavedRecord>& r) const { return r ? RecordToJson(*r) : json(nullptr); }
    };
    return std::visit(Tagger{}, value);
}

std::optional<DataValue> ValueFromTaggedJson(const json& in, std::string& error, std::set<std::string>* unknownFields) {
    if (in.is_null()) return DataValue(std::monostate{});
    if (!in.is_object() || in.empty()) {
        error = "a value is neither null nor an object";
        return std::nullopt;
    }
    // Records are looked for before the kind tags: one without fields is written as just {"$type":
    // ...}, a single member that would otherwise be taken for an unknown kind.
    if (auto type = in.find("$type"); type != in.end()) {
        if (!type->is_string()) {
            error = "a record's $type is not a string";
            return std::nullopt;
        }
        std::shared_ptr<SavedRecord> record = SavedRecordTypes::Make(type->get<std::string>());
        if (!record) {
            error = "unknown record type " + type->get<std::string>();
            return std::nullopt;
        }
        if (!RecordFromJson(in, *record, error, unknownFields)) return std::nullopt;
        return DataValue(std::move(record));
    }
    const auto first = in.begin();
    const std::string kind = first.key();
    const json& v = first.value();
    // A tagged primitive has exactly one member, so {"Int32": 5, "Double": 5} is refused rather
    // than read by its first tag.
    if (in.size() == 1) {
        // The tag and the JSON value must agree: {"Boolean": 1} and {"Int32": 3000000000} fall
        // through to the error below, while {"Single": 5} is read, since any JSON number will do
        // for the floating kinds.
        if (kind == "Boolean" && v.is_boolean()) return DataValue(v.get<bool>());
        if (kind == "Int32")
            if (const std::optional<int32_t> narrow = Int32FromJson(v)) return DataValue(*narrow);
        double number = 0;
        if (kind == "Single" && NumberFromJson(v, number)) return DataValue(static_cast<float>(number));
        if (kind == "Double" && NumberFromJson(v, number)) return DataValue(number);
        if (kind == "String" && v.is_string()) return DataValue(v.get<std::string>());
    }
    error = "a value has an unknown kind";
    return std::nullopt;
}

// For showing only: without tags the kinds cannot be told apart again, so ValueFromTaggedJson does
// not read this form. Records nested deeper keep the shape RecordToJson gives them.
json ValueToPlainJson(const DataValue& value) {
    struct Plain {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(bool v) const { return v; }
        json operator()(int32_t v) const { return v; }
        json operator()(float v) const { return NumberJson(v); }
        json operator()(double v) const { return NumberJson(v); }
        json operator()(const std::string& v) const { return v; }
        json operator()(const std::shared_ptr<SavedRecord>& r) const {
            if (!r) return nullptr;
            json record = RecordToJson(*r);
            // Lists and sets read as arrays.
            if (dynamic_cast<SavedListBase*>(r.get())) return record["items"];
            if (dynamic_cast<SavedStringSet*>(r.get())) return record["values"];
            return record;
        }
    };
    return std::visit(Plain{}, value);
}

}  // namespace Packs::DataManager
