// The record type table.
#include "data/SavedRecord.h"

namespace Packs::DataManager {

// A function-local static is built on the first call, so Register can run during another file's
// static initialisation. The string set is seeded here; other types enter through Register.
std::map<std::string, SavedRecordTypes::Factory>& SavedRecordTypes::Factories() {
    static std::map<std::string, Factory> factories{
        {SavedStringSet().TypeName(), [] { return std::make_shared<SavedStringSet>(); }},
    };
    return factories;
}

namespace {
// Takes names only and does not descend: a record field "a" holding a record with field "b" yields
// just "a".
class FieldNameCollector : public FieldVisitor {
public:
    std::set<std::string> names;
    void Bool(const char* name, bool&) override { names.insert(name); }
    void Int(const char* name, int32_t&) override { names.insert(name); }
    void Float(const char* name, float&) override { names.insert(name); }
    void Double(const char* name, double&) override { names.insert(name); }
    void String(const char* name, std::string&) override { names.insert(name); }
    void Record(const char* name, RecordSlot&) override { names.insert(name); }
    void RecordList(const char* name, RecordListSlot&) override { names.insert(name); }
};
}  // namespace

std::set<std::string> FieldNamesOf(SavedRecord& record) {
    FieldNameCollector collector;
    record.VisitFields(collector);
    // A member of a local is not moved implicitly; without std::move the set would be copied.
    return std::move(collector.names);
}

// Null for an unregistered name. Indexing with [] instead would insert an empty factory, which
// throws when called.
std::shared_ptr<SavedRecord> SavedRecordTypes::Make(const std::string& typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

}  // namespace Packs::DataManager
