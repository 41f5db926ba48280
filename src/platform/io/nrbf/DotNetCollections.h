// Dictionary<string, TValue>, HashSet<T> and List<T> as .NET serialises them, built into a graph
// and read back from one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/nrbf/Graph.h"

namespace Platform::Nrbf {

inline const std::string kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// HashSet<T> is forwarded from here, so its records name this library rather than mscorlib.
inline const std::string kSystemCore = "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// .NET's HashHelpers.GetPrime: the first prime of its table >= min; beyond the table the next
// prime p >= min with (p - 1) not a multiple of 101. min must not be negative.
int32_t GetPrime(int32_t min);
// The bucket count (HashSize, Capacity) of a Dictionary or HashSet after count adds to an empty
// one: 0 for none, else 3 grown by ExpandPrime whenever it is full.
int32_t BucketCountAfterAdds(int32_t count);
// The capacity of a List<T> after count adds to an empty one: 0, then 4, doubled when full.
int32_t ListCapacityAfterAdds(int32_t count);

// A type as a generic argument: "System.Int32, mscorlib, Version=4.0.0.0, ..." or
// "Game.Record, Assembly-CSharp, ...". Arrays add "[]" to the element's name.
std::string GenericArgument(const MemberType& type);
// The member type of a T[] field for items of type T.
MemberType ArrayOf(const MemberType& item);

std::string DictionaryClassName(const MemberType& valueType);  // Dictionary`2[[System.String, ...],[TValue]]
std::string HashSetClassName(const MemberType& elementType);
std::string ListClassName(const MemberType& elementType);
// How a class declares a field holding each collection (what its record's member type is).
MemberType DictionaryMemberType(const MemberType& valueType);
MemberType HashSetMemberType(const MemberType& elementType);
MemberType ListMemberType(const MemberType& elementType);

struct DictionaryEntry {
    std::string key;
    Value value;
};

// A Dictionary<string, TValue> filled by one add per entry (Version = count, HashSize from
// BucketCountAfterAdds), with the comparer BinaryFormatter writes for the default string
// comparer; valueType is the declared TValue (MemberType::Object() for Dictionary<string, object>,
// whose primitive values are then boxed). Keys must be distinct.
ObjectRef MakeStringDictionary(Graph& graph, const MemberType& valueType, std::vector<DictionaryEntry> entries);
// The entries of a Dictionary<string, TValue> in stored order; nothing, with the reason, when the
// object is not one, or a key is null, not a string or repeated.
std::optional<std::vector<DictionaryEntry>> ReadStringDictionary(const Graph& graph, ObjectRef dictionary,
                                                                 std::string* error = nullptr);

// A HashSet<T> filled by one add per element (Version = count, Capacity from
// BucketCountAfterAdds). Elements must be distinct.
ObjectRef MakeHashSet(Graph& graph, const MemberType& elementType, std::vector<Value> elements);
ObjectRef MakeStringHashSet(Graph& graph, const std::vector<std::string>& elements);
// The elements in stored order; nothing, with the reason, when the object is no HashSet.
std::optional<std::vector<Value>> ReadHashSet(const Graph& graph, ObjectRef set, std::string* error = nullptr);
// As ReadHashSet, and every element must be a string.
std::optional<std::vector<std::string>> ReadStringHashSet(const Graph& graph, ObjectRef set, std::string* error = nullptr);

// A List<T> filled by one add per item (_version = count). Spare capacity holds what .NET leaves
// there: zeros for primitives, nulls for references; a list of structs gets none (as a list made
// from a collection), since a default struct cannot be made here.
ObjectRef MakeList(Graph& graph, const MemberType& elementType, std::vector<Value> items);
// The first _size items; nothing, with the reason, when the object is no List or _size is wrong.
std::optional<std::vector<Value>> ReadList(const Graph& graph, ObjectRef list, std::string* error = nullptr);

struct RecordMember {
    std::string name;
    MemberType type;
    Value value;
};

// An object of a serialisable class (or struct) of the library, members in declared order; an
// empty library means a system class. Objects with the same members share one layout.
ObjectRef MakeRecord(Graph& graph, std::string className, std::string library, std::vector<RecordMember> members,
                     bool isValueType = false);

}  // namespace Platform::Nrbf
