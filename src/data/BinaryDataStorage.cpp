// DataDict <-> MS-NRBF object graph: primitives boxed, records by their field names, lists and sets
// as .NET's collections.
#include "data/BinaryDataStorage.h"

#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Log.h"
#include "data/DataDictGraph.h"
#include "platform/io/nrbf/GraphReader.h"
#include "platform/io/nrbf/GraphWriter.h"

namespace Packs::DataManager::BaseDataStorage {

namespace Nrbf = Platform::Nrbf;
using Nrbf::MemberType;
using Nrbf::PrimitiveType;

namespace {

// Start of the name a list class has among the record types: SavedTypeName puts the element's
// short name after it and closes it with "]]".
constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";

// Member and element types name their class together with kGameLibrary, the same library
// WriteRecord gives the record itself, so the declared type and the object agree.
MemberType RecordType(const std::string& typeName) { return MemberType::Class(typeName, kGameLibrary); }

// Declared ahead because the two call each other: WriteRecord runs a MemberWriter over the fields,
// and the writer comes back here for nested records and list items.
Nrbf::Value WriteRecord(Nrbf::Graph& graph, SavedRecord& record);

// Collects a record's fields as members of its class.
class MemberWriter : public FieldVisitor {
public:
    explicit MemberWriter(Nrbf::Graph& graph) : _graph(graph) {}
    std::vector<Nrbf::RecordMember> members;

    // The declared primitive type and the C++ type of the value must stay paired in these four:
    // MemberReader takes a member back only as exactly the type of the field.
    void Bool(const char* name, bool& v) override { Add(name, MemberType::Primitive(PrimitiveType::Boolean), v); }
    void Int(const char* name, int32_t& v) override { Add(name, MemberType::Primitive(PrimitiveType::Int32), v); }
    void Float(const char* name, float& v) override { Add(name, MemberType::Primitive(PrimitiveType::Single), v); }
    void Double(const char* name, double& v) override { Add(name, MemberType::Primitive(PrimitiveType::Double), v); }
    void String(const char* name, std::string& v) override {
        members.push_back({name, MemberType::String(), Nrbf::Value(_graph.AddString(v))});
    }
    // The member's type comes from the slot, not from the record in it, so an empty slot still has
    // a full type beside its null value.
    void Record(const char* name, RecordSlot& slot) override {
        SavedRecord* nested = slot.Get();
        members.push_back({name, RecordType(slot.ElementTypeName()), nested ? WriteRecord(_graph, *nested) : Nrbf::Value()});
    }
    // Items are written before the list that holds them, each as a class object of its own. An
    // empty list is still written as a list, not as null.
    void RecordList(const char* name, RecordListSlot& list) override {
        std::vector<Nrbf::Value> items;
        for (size_t i = 0; i < list.Size(); ++i) items.push_back(WriteRecord(_graph, list.At(i)));
        const MemberType element = RecordType(list.ElementTypeName());
        members.push_back({name, Nrbf::ListMemberType(element), Nrbf::Value(Nrbf::MakeList(_graph, element, std::move(items)))});
    }

private:
    template <class T>
    void Add(const char* name, MemberType type, T v) {
        members.push_back({name, std::move(type), Nrbf::Value(v)});
    }
    Nrbf::Graph& _graph;
};

// Sets and lists are tested first because they go out as .NET collections, without VisitFields.
// Any other record becomes a class object whose members follow the order in which VisitFields
// names its fields; nested records are written during that visit, before their parent is made.
Nrbf::Value WriteRecord(Nrbf::Graph& graph, SavedRecord& record) {
    if (auto* set = dynamic_cast<SavedStringSet*>(&record))
        return Nrbf::MakeStringHashSet(graph, std::vector<std::string>(set->values.begin(), set->values.end()));
    if (auto* list = dynamic_cast<SavedListBase*>(&record)) {
        RecordListSlot& items = list->Items();
        std::vector<Nrbf::Value> values;
        for (size_t i = 0; i < items.Size(); ++i) values.push_back(WriteRecord(graph, items.At(i)));
        return Nrbf::MakeList(graph, RecordType(items.ElementTypeName()), std::move(values));
    }
    MemberWriter writer(graph);
    record.VisitFields(writer);
    return Nrbf::MakeRecord(graph, record.TypeName(), kGameLibrary, std::move(writer.members));
}

// Turns one dictionary value into a graph value, with one overload for each kind a DataValue
// holds. Strings and records are added to the graph and referred to. An empty value and a null
// record pointer both give an empty graph value.
Nrbf::Value WriteValue(Nrbf::Graph& graph, const DataValue& value) {
    struct Writer {
        Nrbf::Graph& graph;
        Nrbf::Value operator()(std::monostate) const { return {}; }
        Nrbf::Value operator()(bool v) const { return Nrbf::Value(v); }
        Nrbf::Value operator()(int32_t v) const { return Nrbf::Value(v); }
        Nrbf::Value operator()(float v) const { return Nrbf::Value(v); }
        Nrbf::Value operator()(double v) const { return Nrbf::Value(v); }
        Nrbf::Value operator()(const std::string& v) const { return Nrbf::Value(graph.AddString(v)); }
        Nrbf::Value operator()(const std::shared_ptr<SavedRecord>& r) const { return r ? WriteRecord(graph, *r) : Nrbf::Value(); }
    };
    return std::visit(Writer{graph}, value);
}

// What one file's read shares: the graph, the first error, the records already made from graph
// objects (so that an object referred to many times is one record, not many copies) and the
// number of records and strings the file may still make.
struct ReadContext {
    // One context serves the whole file. It only refers to the graph and the error text, so both
    // must outlive it. The error must be empty when reading starts, since the readers take any
    // text in it as a failure. The budget grows with the file: 10 objects allow 2 * 10 + 1024 =
    // 1044 records and set strings.
    ReadContext(const Nrbf::Graph& g, std::string& e)
        : graph(g), error(e), budget(2 * g.ObjectCount() + kRecordAllowance) {}

    static constexpr size_t kRecordAllowance = 1024;

    // False (with the error) once the file has made more records than its objects account for:
    // by-value lists copy a shared item each time it appears, and that must stay bounded.
    bool Spend(size_t count) {
        // Comparing before subtracting keeps the unsigned budget from wrapping below zero. A
        // refused request leaves the budget as it was.
        if (count <= budget) {
            budget -= count;
            return true;
        }
        // An earlier error is the cause worth reporting, so it is not replaced.
        if (error.empty())
            error = "shared objects make more than " + std::to_string(2 * graph.ObjectCount() + kRecordAllowance) + " records";
        return false;
    }

    const Nrbf::Graph& graph;
    std::string& error;
    size_t budget;
    std::unordered_map<uint32_t, std::shared_ptr<SavedRecord>> made;  // graph position -> its record
    std::unordered_set<uint32_t> reading;                              // records being read, to refuse cycles
    std::unordered_set<uint32_t> layoutsChecked;                       // layouts whose members were compared
    std::set<std::string> unknownFields;  // "Class.member" that no field of this build reads
};

bool ReadRecord(ReadContext& context, Nrbf::ObjectRef ref, SavedRecord& record, int depth);

// Fills a record's fields from the members of its class object; absent members keep defaults.
class MemberReader : public FieldVisitor {
public:
    // The error text is the context's own, so a failure in a nested record also stops the readers
    // of the records around it.
    MemberReader(ReadContext& context, Nrbf::ObjectRef object, int depth)
        : _context(context), _graph(context.graph), _object(object), _error(context.error), _depth(depth) {}
    bool Ok() const { return _error.empty(); }

    void Bool(const char* name, bool& v) override { Primitive(name, v); }
    void Int(const char* name, int32_t& v) override { Primitive(name, v); }
    void Float(const char* name, float& v) override { Primitive(name, v); }
    void Double(const char* name, double& v) override { Primitive(name, v); }
    void String(const char* name, std::string& v) override {
        const Nrbf::Value* member = Find(name);
        // A null string leaves the field's default in place, unlike a null record below, which
        // empties its slot.
        if (!member || member->IsNull()) return;
        const std::string* text = _graph.StringOf(*member);
        if (!text) return Fail(name);
        v = *text;
    }
    void Record(const char* name, RecordSlot& slot) override {
        const Nrbf::Value* member = Find(name);
        if (!member) return;
        if (member->IsNull()) return slot.Clear();
        if (!member->Object()) return Fail(name);
        const Nrbf::ObjectRef ref = *member->Object();
        // An object already read through a slot or as a dictionary entry is shared instead of read
        // again. Share can refuse the record, which counts as a field of the wrong kind.
        if (const auto made = _context.made.find(ref.index); made != _context.made.end()) {
            if (!slot.Share(made->second)) Fail(name);
            return;
        }
        // ReadRecord has set the error whenever it returns false, so nothing is added here. The
        // record is remembered only once it is complete; a reference back to it while it is being
        // read is caught by the cycle check instead.
        if (!ReadRecord(_context, ref, slot.MakeNew(), _depth + 1)) return;
        _context.made.emplace(ref.index, slot.Shared());
    }
    void RecordList(const char* name, RecordListSlot& list) override {
        const Nrbf::Value* member = Find(name);
        if (!member || member->IsNull()) return;
        if (!member->Object()) return Fail(name);
        std::string why;
        const auto items = Nrbf::ReadList(_graph, *member->Object(), &why);
        if (!items) return Fail(name);
        // Cleared only after the stored list has been read, so an absent or null member keeps the
        // default items and a present one replaces them all.
        list.Clear();
        for (const Nrbf::Value& item : *items) {
            if (!item.Object()) return Fail(name);
            // Items live by value in the list, so they are neither looked up in the made records
            // nor added to them: an object listed three times is read three times and spends three
            // from the budget.
            if (!ReadRecord(_context, *item.Object(), list.Append(), _depth + 1)) return;
        }
    }

private:
    // VisitFields cannot be stopped halfway. After the first error every lookup gives null, so the
    // remaining fields are passed over untouched.
    const Nrbf::Value* Find(const char* name) const { return Ok() ? _graph.Member(_object, name) : nullptr; }
    template <class T>
    void Primitive(const char* name, T& v) {
        const Nrbf::Value* member = Find(name);
        if (!member) return;
        // No conversion between kinds: an Int32 member read into a float field is an error, not a
        // rounded value.
        const T* value = member->As<T>();
        if (!value) return Fail(name);
        v = *value;
    }
    void Fail(const char* name) {
        // Keeps the first error, which names the field where the trouble began.
        if (Ok()) _error = std::string("field '") + name + "' holds another kind";
    }

    ReadContext& _context;
    const Nrbf::Graph& _graph;
    Nrbf::ObjectRef _object;
    std::string& _error;
    int _depth;
};

// Members a newer version added to a record are not read; they are noted, once per class layout.
void NoteUnknownMembers(ReadContext& context, Nrbf::ObjectRef ref, SavedRecord& record) {
    const Nrbf::ClassObject* object = context.graph.Class(ref);
    // The insert doubles as the test: it succeeds only the first time a layout is seen, so a list
    // of 500 records sharing one layout has its member names compared once.
    if (!object || !context.layoutsChecked.insert(object->layout).second) return;
    const Nrbf::ClassLayout& layout = context.graph.Layout(object->layout);
    const std::set<std::string> known = FieldNamesOf(record);
    for (const std::string& member : layout.memberNames)
        if (!known.contains(member)) context.unknownFields.insert(layout.name + "." + member);
}

// Reads one class object into a record the caller has already made. The checks come before any
// field is touched, and each false return leaves a reason in the error. On failure the record may
// be partly filled, and the callers then give up the whole value.
bool ReadRecord(ReadContext& context, Nrbf::ObjectRef ref, SavedRecord& record, int depth) {
    std::string& error = context.error;
    // An entry's own record is depth 0 and the items of an entry's list are depth 1, so depth 32
    // is still read and 33 is refused. This bounds the recursion on the stack.
    if (depth > 32) {
        error = "records nested too deep";
        return false;
    }
    if (!context.Spend(1)) return false;
    const Nrbf::ClassLayout* layout = context.graph.LayoutOf(ref);
    // The stored class name must equal the record's type name exactly, so a field cannot be filled
    // from an object of another class that happens to have similar members.
    if (!layout || layout->name != record.TypeName()) {
        error = "a " + record.TypeName() + " field holds " + (layout ? layout->name : std::string("no object"));
        return false;
    }
    if (!context.reading.insert(ref.index).second) {
        error = "a " + record.TypeName() + " contains itself";
        return false;
    }
    MemberReader reader(context, ref, depth);
    record.VisitFields(reader);
    // Only records still open count as a cycle. Without this, a second, harmless reference to the
    // same object would be refused as a record containing itself.
    context.reading.erase(ref.index);
    NoteUnknownMembers(context, ref, record);
    return reader.Ok();
}

std::string Joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// "System.Collections.Generic.List`1[[Game.Record, Assembly-CSharp, ...]]" -> "Game.Record".
std::string ListElementName(const std::string& listClass) {
    const size_t start = listClass.find("[[");
    if (start == std::string::npos) return {};
    const size_t end = listClass.find_first_of(",]", start + 2);
    // The search starts past the "[[" and stops at the first comma or bracket, so both the long
    // form with an assembly and the short form without one give the same name.
    return listClass.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
}

// The name the record types know a stored class by: lists by their element's short name.
std::string SavedTypeName(const Nrbf::ClassLayout& layout) {
    const bool isList = layout.name.starts_with("System.Collections.Generic.List`1");
    // The assembly part is dropped, so "List`1[[Game.Record, Assembly-CSharp, ...]]" becomes
    // "List`1[[Game.Record]]" after the same namespace. Names of other classes pass through
    // unchanged.
    return isList ? kListPrefix + ListElementName(layout.name) + "]]" : layout.name;
}

bool IsStringSet(const Nrbf::ClassLayout& layout) { return layout.name.starts_with("System.Collections.Generic.HashSet`1"); }

// The class name of an entry's record when no record type of this build has it.
std::optional<std::string> UnknownRecordType(const Nrbf::Graph& graph, const Nrbf::Value& value) {
    const std::optional<Nrbf::ObjectRef> ref = value.Object();
    const Nrbf::ClassLayout* layout = ref ? graph.LayoutOf(*ref) : nullptr;
    // String sets are let through because ReadObjectValue builds them without asking
    // SavedRecordTypes. Only the entry's own class is tested here: an unknown class nested in a
    // known record makes ReadRecord fail instead.
    if (!layout || IsStringSet(*layout) || SavedRecordTypes::Make(SavedTypeName(*layout))) return std::nullopt;
    return layout->name;
}

std::optional<DataValue> ReadObjectValue(ReadContext& context, Nrbf::ObjectRef ref) {
    const Nrbf::Graph& graph = context.graph;
    std::string& error = context.error;
    const Nrbf::ClassLayout* layout = graph.LayoutOf(ref);
    if (!layout) {
        error = "a value that is neither a record nor a collection";
        return std::nullopt;
    }
    if (IsStringSet(*layout)) {
        const auto elements = Nrbf::ReadStringHashSet(graph, ref, &error);
        // Each string counts against the budget like a record, so one set referred to from many
        // places stays bounded too.
        if (!elements || !context.Spend(elements->size())) return std::nullopt;
        auto set = std::make_shared<SavedStringSet>();
        set->values.insert(elements->begin(), elements->end());
        return DataValue(std::shared_ptr<SavedRecord>(set));
    }
    std::shared_ptr<SavedRecord> record = SavedRecordTypes::Make(SavedTypeName(*layout));
    if (!record) {
        error = "unknown record type " + layout->name;
        return std::nullopt;
    }
    if (auto* list = dynamic_cast<SavedListBase*>(record.get())) {
        const auto items = Nrbf::ReadList(graph, ref, &error);
        if (!items) return std::nullopt;
        for (const Nrbf::Value& item : *items) {
            // Append makes the item in place and ReadRecord fills it. An item that is null or not
            // an object has set no error yet, so the next line supplies one.
            if (!item.Object() || !ReadRecord(context, *item.Object(), list->Items().Append(), 1)) {
                if (error.empty()) error = "a list item is not a record";
                return std::nullopt;
            }
        }
    } else if (!ReadRecord(context, ref, *record, 0)) {
        return std::nullopt;
    }
    return DataValue(std::move(record));
}

// The kinds are tried one by one and the value keeps the one it was stored with, which matters
// because DataDict::GetData hands a number or boolean back only as exactly that type.
std::optional<DataValue> ReadValue(ReadContext& context, const Nrbf::Value& value) {
    const Nrbf::Graph& graph = context.graph;
    if (value.IsNull()) return DataValue(std::monostate{});
    if (const auto* b = value.As<bool>()) return DataValue(*b);
    if (const auto* i = value.As<int32_t>()) return DataValue(*i);
    if (const auto* f = value.As<float>()) return DataValue(*f);
    if (const auto* d = value.As<double>()) return DataValue(*d);
    if (const std::string* text = graph.StringOf(value)) return DataValue(*text);
    if (!value.Object()) {
        context.error = "a value of a kind the game does not store";
        return std::nullopt;
    }
    // Entries that refer to one object share one value, as they did when it was written.
    const Nrbf::ObjectRef ref = *value.Object();
    if (const auto made = context.made.find(ref.index); made != context.made.end()) return DataValue(made->second);
    std::optional<DataValue> read = ReadObjectValue(context, ref);
    // ReadObjectValue returns nothing but record pointers, sets and lists included, so this get
    // cannot throw.
    if (read) context.made.emplace(ref.index, std::get<std::shared_ptr<SavedRecord>>(*read));
    return read;
}

}  // namespace

// Decodes the bytes to a graph, takes the dictionary's entries from it and converts them one by
// one. A single entry that fails gives up the whole dictionary, so a caller never gets part of a
// file without being told; entries left out as unknown are listed in skipped.
std::unique_ptr<DataDict> ParseBinaryDataFile(const std::string& bytes, std::string& error,
                                              std::vector<std::string>* skipped) {
    std::optional<Nrbf::Graph> graph = Nrbf::ReadGraph(bytes, &error);
    if (!graph) return nullptr;
    const auto entries = ReadDataDict(*graph, &error);
    if (!entries) return nullptr;
    auto dict = std::make_unique<DataDict>();
    // Made once, outside the loop, so that entries can share records and all of them draw on one
    // budget.
    ReadContext context(*graph, error);
    for (const Nrbf::DictionaryEntry& entry : *entries) {
        if (skipped) {
            if (const std::optional<std::string> unknown = UnknownRecordType(*graph, entry.value)) {
                skipped->push_back("'" + entry.key + "': unknown record type " + *unknown);
                continue;
            }
        }
        // The names are gathered per entry, but the layouts already compared are kept for the
        // file: a layout met in an earlier entry adds no names to a later one.
        context.unknownFields.clear();
        std::optional<DataValue> value = ReadValue(context, entry.value);
        if (!value) {
            // The context writes to this same string, so the key is put before the reason already
            // there, as in "'coins': field 'count' holds another kind".
            error = "'" + entry.key + "': " + error;
            return nullptr;
        }
        if (skipped && !context.unknownFields.empty())
            skipped->push_back("'" + entry.key + "': fields this version does not know (" + Joined(context.unknownFields) + ")");
        dict->SetData(entry.key, std::move(*value));
    }
    return dict;
}

std::optional<std::string> EncodeBinaryDataFile(const DataDict& data, std::string& error) {
    Nrbf::Graph graph;
    std::vector<Nrbf::DictionaryEntry> entries;
    entries.reserve(data.Count());
    // Entries come out of the map in key order, so the order in which values were set does not
    // affect the file. The values refer to objects in this graph and are of use only with it.
    for (const auto& [key, value] : data.Entries()) entries.push_back({key, WriteValue(graph, value)});
    MakeDataDict(graph, std::move(entries));
    return Nrbf::WriteGraph(graph, &error);
}

AbstractDataStorage::ReadResult BinaryDataStorage::ParseDataFile(const std::string& bytes) const {
    ReadResult result;
    // An empty file is what a first start leaves: no data yet, nothing damaged.
    if (bytes.empty()) {
        // Marked missing with no error text, which sets an empty file apart from a damaged one.
        result.missing = true;
        return result;
    }
    result.dict = ParseBinaryDataFile(bytes, result.error, &result.skipped);
    return result;
}

std::optional<std::string> BinaryDataStorage::Encode(const DataDict& currentData) const {
    std::string error;
    std::optional<std::string> bytes = EncodeBinaryDataFile(currentData, error);
    // The caller gets only an empty result, so the reason is logged here before it is lost.
    if (!bytes) Platform::Log::Error("Cannot encode the data file: " + error);
    return bytes;
}

}  // namespace Packs::DataManager::BaseDataStorage
