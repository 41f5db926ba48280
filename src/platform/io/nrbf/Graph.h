// An object graph as the format carries it: strings, class objects and arrays that refer to each
// other by reference, so shared objects and cycles are kept as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/io/nrbf/MemberType.h"
#include "platform/io/nrbf/Value.h"

namespace Platform::Nrbf {

// What a class record declares once for every object of the class.
struct ClassLayout {
    std::string name;                      // full .NET name, "Packs.DataManager.BaseDataStorage.DataDict"
    std::string library;                   // the library's full name; empty for the system library
    std::vector<std::string> memberNames;  // in serialised order
    std::vector<MemberType> memberTypes;   // one per name

    bool IsSystem() const { return library.empty(); }
    // The member's position, or -1.
    int MemberIndex(std::string_view memberName) const;
    bool operator==(const ClassLayout&) const = default;
};

struct StringObject {
    std::string value;  // the bytes as stored (UTF-8 from a .NET writer)
};

struct ClassObject {
    uint32_t layout = 0;        // index into the graph's layouts
    std::vector<Value> values;  // one per member of the layout
};

struct ArrayObject {
    BinaryArrayType arrayType = BinaryArrayType::Single;  // Single, Jagged or Rectangular
    MemberType itemType;
    std::vector<int32_t> lengths;      // one per dimension
    std::vector<int32_t> lowerBounds;  // empty when every dimension starts at 0, else one per dimension
    std::vector<Value> items;          // row-major; as many as the lengths multiply to

    size_t Rank() const { return lengths.size(); }
    int32_t LowerBound(size_t dimension) const {
        return dimension < lowerBounds.size() ? lowerBounds[dimension] : 0;
    }
    bool HasLowerBounds() const;
};

struct Object {
    int32_t id = 0;            // the object id of the stream it came from, or one the graph gave it
    bool isValueType = false;  // a struct: written inline where it is held (class objects only)
    std::variant<StringObject, ClassObject, ArrayObject> content;
};

class Graph {
public:
    // Building. Every Add returns the new object; ids are the object's position + 1 unless given.
    uint32_t AddLayout(ClassLayout layout);
    // An existing equal layout, or a new one.
    uint32_t InternLayout(ClassLayout layout);
    ObjectRef Add(Object object);
    ObjectRef AddString(std::string value);
    ObjectRef AddClass(uint32_t layout, std::vector<Value> values, bool isValueType = false);
    ObjectRef AddArray(ArrayObject array);
    void SetRoot(ObjectRef root) { _root = root; }

    std::optional<ObjectRef> Root() const { return _root; }
    size_t ObjectCount() const { return _objects.size(); }
    size_t LayoutCount() const { return _layouts.size(); }
    bool Contains(ObjectRef ref) const { return ref.index < _objects.size(); }

    // These two require a ref of this graph (Contains).
    const Object& At(ObjectRef ref) const { return _objects[ref.index]; }
    Object& At(ObjectRef ref) { return _objects[ref.index]; }
    const ClassLayout& Layout(uint32_t layout) const { return _layouts[layout]; }

    // Null when the ref is not in the graph or names an object of another kind.
    const StringObject* String(ObjectRef ref) const;
    const ClassObject* Class(ObjectRef ref) const;
    const ArrayObject* Array(ObjectRef ref) const;
    const ClassLayout* LayoutOf(ObjectRef ref) const;
    // A class object's member by name; null when there is no such member or object.
    const Value* Member(ObjectRef ref, std::string_view memberName) const;
    // The text of the string object a value refers to; null for anything else.
    const std::string* StringOf(const Value& value) const;

private:
    std::vector<Object> _objects;
    std::vector<ClassLayout> _layouts;
    std::unordered_map<std::string, std::vector<uint32_t>> _layoutsByName;  // for InternLayout
    std::optional<ObjectRef> _root;
};

}  // namespace Platform::Nrbf
