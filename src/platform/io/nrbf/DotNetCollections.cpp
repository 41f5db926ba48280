// .NET collections in the shapes their GetObjectData gives them.
#include "platform/io/nrbf/DotNetCollections.h"

#include <array>
#include <climits>
#include <string_view>
#include <unordered_set>

namespace Platform::Nrbf {

namespace {
// Builds .NET dictionaries, hash sets, lists and plain records as objects in a Graph, and turns
// the three collections back into C++ vectors. A builder adds what the collection refers to first
// (comparer, strings, pairs, item array) and the collection object last, because its values hold
// references returned by those earlier adds. A reader checks the class name against the prefix the
// builder used, finds the item array by member name, then validates and copies. The growth
// arithmetic reproduces the capacities that .NET reaches by single adds, so the stored sizes
// depend on the item count alone.
constexpr std::array<int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369,
};
constexpr int32_t kHashPrime = 101;
// Ceiling for ExpandPrime: a doubled size past it is cut to this value as long as the old size was
// still below it.
constexpr int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;
constexpr int32_t kMaxArrayLength = 0x7FEFFFFF;

// These prefixes serve both directions: the class name functions start with them and
// CollectionLayout tests for them. A change here alters what is written and what is accepted
// together. The dictionary prefix already contains the key type, so a dictionary with other keys
// fails the name check.
const std::string kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[[System.String, ";
const std::string kHashSetPrefix = "System.Collections.Generic.HashSet`1[[";
const std::string kListPrefix = "System.Collections.Generic.List`1[[";

bool IsPrime(int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    // The divisor is 64-bit because its square is compared with the candidate: near INT32_MAX the
    // loop reaches 46341, whose square, 2147488281, no longer fits in an int32_t.
    for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
        if (candidate % divisor == 0) return false;
    return true;
}

// Doubles the size and rounds up to a prime through GetPrime, so 3 gives 7 (from 6), 7 gives 17
// (from 14) and 17 gives 37 (from 34). The doubling is done in 64 bits so that a large size cannot
// overflow before it is compared with the ceiling.
int32_t ExpandPrime(int32_t oldSize) {
    const int64_t newSize = int64_t{2} * oldSize;
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
    return GetPrime(static_cast<int32_t>(std::min<int64_t>(newSize, INT32_MAX)));
}

std::string ComparerClassName(const MemberType& keyType) {
    return "System.Collections.Generic.GenericEqualityComparer`1[[" + GenericArgument(keyType) + "]]";
}

// The comparer is an object with no members, so its class name carries all its information.
// Comparers for the same key type share one interned layout, but each call adds a new object to
// the graph.
ObjectRef MakeComparer(Graph& graph, const MemberType& keyType) {
    const uint32_t layout = graph.InternLayout(ClassLayout{ComparerClassName(keyType), {}, {}, {}});
    return graph.AddClass(layout, {});
}

ObjectRef MakeSingleArray(Graph& graph, const MemberType& itemType, std::vector<Value> items) {
    ArrayObject array;
    array.itemType = itemType;
    // The length has to be read before the items are moved away on the next line. One length makes
    // the array rank 1, which MemberItems demands when reading it back.
    array.lengths = {static_cast<int32_t>(items.size())};
    array.items = std::move(items);
    return graph.AddArray(std::move(array));
}

// Returns false so that a caller can record the reason and give up in one expression; a null error
// pointer drops the text.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The same for functions that return an optional: std::nullopt converts to whichever optional type
// the caller returns.
std::nullopt_t NoResult(std::string* error, const std::string& why) {
    Fail(error, why);
    return std::nullopt;
}

// The class object and its layout when its class name starts with prefix.
const ClassLayout* CollectionLayout(const Graph& graph, ObjectRef ref, const std::string& prefix, const char* what,
                                    std::string* error) {
    const ClassLayout* layout = graph.LayoutOf(ref);
    if (!layout) {
        Fail(error, std::string("not a ") + what + ": not a class object");
        return nullptr;
    }
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // starts-with test. What follows the prefix, such as the value type or the library version, is
    // not compared.
    if (layout->name.rfind(prefix, 0) != 0) {
        Fail(error, std::string("not a ") + what + ": " + layout->name);
        return nullptr;
    }
    return layout;
}

// The items of the single-dimension array a member refers to; an absent or null member is empty.
const std::vector<Value>* MemberItems(const Graph& graph, ObjectRef ref, const char* member, bool& ok, std::string* error) {
    // Static because its address is returned and must stay valid after the call. Callers can then
    // treat a collection stored without its item member like one with an empty array.
    static const std::vector<Value> kNone;
    ok = true;
    const Value* value = graph.Member(ref, member);
    if (!value || value->IsNull()) return &kNone;
    // A primitive value holds no object reference, so it ends up as a null array and is reported
    // like a reference to a string or class object. On that path ok is false and the result is
    // null, so callers must test ok before using the pointer.
    const ArrayObject* array = value->Object() ? graph.Array(*value->Object()) : nullptr;
    if (!array || array->Rank() != 1) {
        ok = Fail(error, std::string(member) + " is not an array");
        return nullptr;
    }
    return &array->items;
}
}  // namespace

int32_t GetPrime(int32_t min) {
    // The table is ascending, so the first entry that is large enough is also the smallest: 0
    // gives 3 and 18 gives 23.
    for (const int32_t prime : kPrimes)
        if (prime >= min) return prime;
    // Setting the lowest bit starts the search at an odd number, and steps of two skip the even
    // ones. For a min of 7199370, just past the table, the first candidate is 7199371.
    for (int32_t i = min | 1; i < INT32_MAX; i += 2)
        if (IsPrime(i) && (i - 1) % kHashPrime != 0) return i;
    return min;
}

int32_t BucketCountAfterAdds(int32_t count) {
    if (count <= 0) return 0;
    // Starts at 3 and replays the growth instead of asking GetPrime for count directly, because
    // the two differ: 20 adds go 3, 7, 17, 37, while GetPrime(20) would give 23.
    int32_t size = GetPrime(0);
    while (size < count) size = ExpandPrime(size);
    return size;
}

int32_t ListCapacityAfterAdds(int32_t count) {
    if (count <= 0) return 0;
    // Five adds give 8 and nine give 16. The 64-bit type lets the doubling pass INT32_MAX before
    // it is cut to kMaxArrayLength.
    int64_t capacity = 4;
    while (capacity < count) capacity = std::min<int64_t>(capacity * 2, kMaxArrayLength);
    return static_cast<int32_t>(std::max<int64_t>(capacity, count));
}

// System types get mscorlib appended, while a Class brings its own library. The result has no
// brackets of its own; callers put it between [ and ], which lets a generic class name be nested
// inside another.
std::string GenericArgument(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
            return "System." + std::string(PrimitiveTypeName(type.primitive)) + ", " + kMscorlib;
        case BinaryType::String:
            return "System.String, " + kMscorlib;
        case BinaryType::Object:
            return "System.Object, " + kMscorlib;
        case BinaryType::SystemClass:
            return type.className + ", " + kMscorlib;
        case BinaryType::Class:
            return type.className + ", " + type.library;
        case BinaryType::ObjectArray:
            return "System.Object[], " + kMscorlib;
        case BinaryType::StringArray:
            return "System.String[], " + kMscorlib;
        case BinaryType::PrimitiveArray:
            return "System." + std::string(PrimitiveTypeName(type.primitive)) + "[], " + kMscorlib;
    }
    return {};
}

// Primitives, strings and objects have array kinds of their own. Other items become a class whose
// name ends in [], kept in the item's library; an array of arrays is a system class, so an Int32
// array as item gives "System.Int32[][]".
MemberType ArrayOf(const MemberType& item) {
    switch (item.binaryType) {
        case BinaryType::Primitive: return MemberType::PrimitiveArray(item.primitive);
        case BinaryType::String: return MemberType::StringArray();
        case BinaryType::Object: return MemberType::ObjectArray();
        case BinaryType::Class: return MemberType::Class(item.className + "[]", item.library);
        case BinaryType::SystemClass: return MemberType::SystemClass(item.className + "[]");
        case BinaryType::ObjectArray: return MemberType::SystemClass("System.Object[][]");
        case BinaryType::StringArray: return MemberType::SystemClass("System.String[][]");
        case BinaryType::PrimitiveArray:
            return MemberType::SystemClass("System." + std::string(PrimitiveTypeName(item.primitive)) + "[][]");
    }
    return MemberType::ObjectArray();
}

std::string DictionaryClassName(const MemberType& valueType) {
    return kDictionaryPrefix + kMscorlib + "],[" + GenericArgument(valueType) + "]]";
}

std::string HashSetClassName(const MemberType& elementType) {
    return kHashSetPrefix + GenericArgument(elementType) + "]]";
}

std::string ListClassName(const MemberType& elementType) { return kListPrefix + GenericArgument(elementType) + "]]"; }

MemberType DictionaryMemberType(const MemberType& valueType) {
    return MemberType::SystemClass(DictionaryClassName(valueType));
}

MemberType HashSetMemberType(const MemberType& elementType) {
    // The library has to match the one MakeHashSet puts in the layout, which is why this is a
    // Class while the dictionary and list are system classes.
    return MemberType::Class(HashSetClassName(elementType), kSystemCore);
}

MemberType ListMemberType(const MemberType& elementType) { return MemberType::SystemClass(ListClassName(elementType)); }

ObjectRef MakeStringDictionary(Graph& graph, const MemberType& valueType, std::vector<DictionaryEntry> entries) {
    const MemberType keyType = MemberType::String();
    const auto count = static_cast<int32_t>(entries.size());
    const std::string pairName = "System.Collections.Generic.KeyValuePair`2[[" + GenericArgument(keyType) + "],[" +
                                 GenericArgument(valueType) + "]]";
    // Names and types are parallel lists, and the values below follow the same order. An entry
    // added to one must be added at the same position in the others, since Graph::Member finds a
    // value by the index of its name.
    ClassLayout layout{DictionaryClassName(valueType), {}, {"Version", "Comparer", "HashSize"},
                       {MemberType::Primitive(PrimitiveType::Int32), MemberType::SystemClass(ComparerClassName(keyType)),
                        MemberType::Primitive(PrimitiveType::Int32)}};
    // Braced initialisers run left to right and MakeComparer adds to the graph, so the comparer
    // comes before the keys and pairs. In an empty graph, a dictionary with one entry and a
    // primitive value gets ids 1 for the comparer, 2 for the key, 3 for the pair, 4 for the array
    // and 5 for itself.
    std::vector<Value> values{count, MakeComparer(graph, keyType), BucketCountAfterAdds(count)};
    if (count > 0) {
        // Dictionary.GetObjectData adds the pairs only once it has buckets, i.e. after an add.
        const uint32_t pairLayout = graph.InternLayout(ClassLayout{pairName, {}, {"key", "value"}, {keyType, valueType}});
        std::vector<Value> pairs;
        pairs.reserve(entries.size());
        // Pairs are added with isValueType true because KeyValuePair is a struct. Key and value
        // are moved out of the entry, so entries must not be used after this loop.
        for (DictionaryEntry& entry : entries)
            pairs.push_back(graph.AddClass(pairLayout, {graph.AddString(std::move(entry.key)), std::move(entry.value)}, true));
        // The fourth member gives a filled dictionary a different layout from an empty one of the
        // same class; InternLayout keeps both under the one name.
        layout.memberNames.push_back("KeyValuePairs");
        layout.memberTypes.push_back(MemberType::SystemClass(pairName + "[]"));
        values.push_back(MakeSingleArray(graph, MemberType::SystemClass(pairName), std::move(pairs)));
    }
    return graph.AddClass(graph.InternLayout(std::move(layout)), std::move(values));
}

std::optional<std::vector<DictionaryEntry>> ReadStringDictionary(const Graph& graph, ObjectRef dictionary,
                                                                 std::string* error) {
    if (!CollectionLayout(graph, dictionary, kDictionaryPrefix, "Dictionary with string keys", error)) return std::nullopt;
    bool ok = false;
    const std::vector<Value>* pairs = MemberItems(graph, dictionary, "KeyValuePairs", ok, error);
    if (!ok) return std::nullopt;
    std::vector<DictionaryEntry> entries;
    entries.reserve(pairs->size());
    // The views point at strings owned by the graph, which is const here, so they stay valid while
    // entries is filled. Views of the copied keys would depend on those copies staying in place.
    std::unordered_set<std::string_view> keys;
    for (const Value& pair : *pairs) {
        const std::optional<ObjectRef> ref = pair.Object();
        const Value* key = ref ? graph.Member(*ref, "key") : nullptr;
        const Value* value = ref ? graph.Member(*ref, "value") : nullptr;
        // Covers an item that is null or primitive, one that refers to something other than a
        // class object, and a class object that lacks either member. A member that is present but
        // null passes this test; a null key is refused just below, while a null value is kept.
        if (!key || !value) return NoResult(error, "a KeyValuePairs item that is no key/value pair");
        const std::string* text = graph.StringOf(*key);
        if (!text) return NoResult(error, key->IsNull() ? "a null key" : "a key that is no string");
        // insert reports false for a key already seen, so keys a, b, a fail at the third pair and
        // the entries gathered so far are discarded.
        if (!keys.insert(*text).second) return NoResult(error, "the key \"" + *text + "\" is there twice");
        entries.push_back({*text, *value});
    }
    return entries;
}

// Follows the steps of MakeStringDictionary, but the elements go into the array directly, without
// a pair object around them. Four elements give Version 4 and Capacity 7. Distinctness is left to
// the caller.
ObjectRef MakeHashSet(Graph& graph, const MemberType& elementType, std::vector<Value> elements) {
    const auto count = static_cast<int32_t>(elements.size());
    ClassLayout layout{HashSetClassName(elementType), kSystemCore, {"Version", "Comparer", "Capacity"},
                       {MemberType::Primitive(PrimitiveType::Int32), MemberType::SystemClass(ComparerClassName(elementType)),
                        MemberType::Primitive(PrimitiveType::Int32)}};
    std::vector<Value> values{count, MakeComparer(graph, elementType), BucketCountAfterAdds(count)};
    if (count > 0) {
        // HashSet.GetObjectData adds the elements only once it has buckets.
        layout.memberNames.push_back("Elements");
        layout.memberTypes.push_back(ArrayOf(elementType));
        values.push_back(MakeSingleArray(graph, elementType, std::move(elements)));
    }
    return graph.AddClass(graph.InternLayout(std::move(layout)), std::move(values));
}

ObjectRef MakeStringHashSet(Graph& graph, const std::vector<std::string>& elements) {
    std::vector<Value> values;
    values.reserve(elements.size());
    // Every element becomes a new string object, even if the graph already holds an equal text.
    for (const std::string& element : elements) values.push_back(graph.AddString(element));
    return MakeHashSet(graph, MemberType::String(), std::move(values));
}

std::optional<std::vector<Value>> ReadHashSet(const Graph& graph, ObjectRef set, std::string* error) {
    if (!CollectionLayout(graph, set, kHashSetPrefix, "HashSet", error)) return std::nullopt;
    bool ok = false;
    const std::vector<Value>* elements = MemberItems(graph, set, "Elements", ok, error);
    if (!ok) return std::nullopt;
    // Copies the values, not the objects: an element that is a reference still needs this graph to
    // be resolved. Repeated elements are not looked for.
    return *elements;
}

std::optional<std::vector<std::string>> ReadStringHashSet(const Graph& graph, ObjectRef set, std::string* error) {
    const std::optional<std::vector<Value>> elements = ReadHashSet(graph, set, error);
    if (!elements) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(elements->size());
    for (const Value& element : *elements) {
        const std::string* text = graph.StringOf(element);
        if (!text) return NoResult(error, element.IsNull() ? "a null element" : "an element that is no string");
        texts.push_back(*text);
    }
    return texts;
}

ObjectRef MakeList(Graph& graph, const MemberType& elementType, std::vector<Value> items) {
    // Taken before the resize below, because _size and _version must count the real items and not
    // the spare slots.
    const auto count = static_cast<int32_t>(items.size());
    bool structs = false;
    // A single struct among the items is enough to drop the spare capacity. Contains is asked
    // first because At requires a reference of this graph.
    for (const Value& item : items)
        if (item.Object() && graph.Contains(*item.Object())) structs = structs || graph.At(*item.Object()).isValueType;
    const int32_t capacity = structs ? count : ListCapacityAfterAdds(count);
    const Value spare = elementType.binaryType == BinaryType::Primitive ? Value(PrimitiveValue::Zero(elementType.primitive))
                                                                        : Value();
    // Five Int32 items grow to eight slots, the last three zero, with _size 5. An empty list keeps
    // an array of length 0 instead of a null _items.
    items.resize(static_cast<size_t>(capacity), spare);
    const ClassLayout layout{ListClassName(elementType), {}, {"_items", "_size", "_version"},
                             {ArrayOf(elementType), MemberType::Primitive(PrimitiveType::Int32),
                              MemberType::Primitive(PrimitiveType::Int32)}};
    const ObjectRef array = MakeSingleArray(graph, elementType, std::move(items));
    return graph.AddClass(graph.InternLayout(layout), {array, count, count});
}

std::optional<std::vector<Value>> ReadList(const Graph& graph, ObjectRef list, std::string* error) {
    if (!CollectionLayout(graph, list, kListPrefix, "List", error)) return std::nullopt;
    bool ok = false;
    const std::vector<Value>* items = MemberItems(graph, list, "_items", ok, error);
    if (!ok) return std::nullopt;
    const Value* sizeValue = graph.Member(list, "_size");
    const int32_t* size = sizeValue ? sizeValue->As<int32_t>() : nullptr;
    if (!size) return NoResult(error, "a List without an Int32 _size");
    // The negative test comes first, since a negative size cast to size_t would turn into a huge
    // number. A missing or null _items counts as no room, so then only a _size of 0 is accepted.
    if (*size < 0 || static_cast<size_t>(*size) > items->size())
        return NoResult(error, "a List of size " + std::to_string(*size) + " with room for " + std::to_string(items->size()));
    // Cuts off the spare slots: a _size of 5 over 8 stored items returns the first five.
    return std::vector<Value>(items->begin(), items->begin() + *size);
}

ObjectRef MakeRecord(Graph& graph, std::string className, std::string library, std::vector<RecordMember> members,
                     bool isValueType) {
    ClassLayout layout{std::move(className), std::move(library), {}, {}};
    std::vector<Value> values;
    layout.memberNames.reserve(members.size());
    layout.memberTypes.reserve(members.size());
    values.reserve(members.size());
    // Splits each member over three parallel lists so that name, type and value share an index.
    // The members are moved from, and their order becomes the serialised order.
    for (RecordMember& member : members) {
        layout.memberNames.push_back(std::move(member.name));
        layout.memberTypes.push_back(std::move(member.type));
        values.push_back(std::move(member.value));
    }
    return graph.AddClass(graph.InternLayout(std::move(layout)), std::move(values), isValueType);
}

}  // namespace Platform::Nrbf
