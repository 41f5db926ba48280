// Object graphs: building and looking up objects and members.
#include "platform/io/nrbf/Graph.h"

#include <algorithm>

namespace Platform::Nrbf {

// Stores objects and class layouts in two growing vectors and refers to both by index, so
// references survive when the vectors grow, whereas pointers returned by lookups may not survive a
// later add. The typed adds wrap their content in an Object and go through Add; lookups check the
// index and the kind of object and give null instead of failing. Member joins the two sides: the
// layout turns a name into a position, and the object's values are read at that position.
int ClassLayout::MemberIndex(std::string_view memberName) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == memberName) return static_cast<int>(i);
    return -1;
}

bool ArrayObject::HasLowerBounds() const {
    return std::any_of(lowerBounds.begin(), lowerBounds.end(), [](int32_t bound) { return bound != 0; });
}

uint32_t Graph::AddLayout(ClassLayout layout) {
    const auto index = static_cast<uint32_t>(_layouts.size());
    // The name is used as key before the layout is moved on the next line. One name can list
    // several layouts, as for an empty and a filled dictionary.
    _layoutsByName[layout.name].push_back(index);
    _layouts.push_back(std::move(layout));
    return index;
}

uint32_t Graph::InternLayout(ClassLayout layout) {
    const auto found = _layoutsByName.find(layout.name);
    if (found != _layoutsByName.end()) {
        for (const uint32_t index : found->second)
            if (_layouts[index] == layout) return index;
    }
    return AddLayout(std::move(layout));
}

ObjectRef Graph::Add(Object object) {
    const ObjectRef ref{static_cast<uint32_t>(_objects.size())};
    // An id of 0 means none was given, so the first object gets id 1; an id read from a stream is
    // kept.
    if (object.id == 0) object.id = static_cast<int32_t>(ref.index + 1);
    _objects.push_back(std::move(object));
    return ref;
}

ObjectRef Graph::AddString(std::string value) { return Add(Object{0, false, StringObject{std::move(value)}}); }

ObjectRef Graph::AddClass(uint32_t layout, std::vector<Value> values, bool isValueType) {
    return Add(Object{0, isValueType, ClassObject{layout, std::move(values)}});
}

ObjectRef Graph::AddArray(ArrayObject array) { return Add(Object{0, false, std::move(array)}); }

const StringObject* Graph::String(ObjectRef ref) const {
    return Contains(ref) ? std::get_if<StringObject>(&_objects[ref.index].content) : nullptr;
}

const ClassObject* Graph::Class(ObjectRef ref) const {
    return Contains(ref) ? std::get_if<ClassObject>(&_objects[ref.index].content) : nullptr;
}

const ArrayObject* Graph::Array(ObjectRef ref) const {
    return Contains(ref) ? std::get_if<ArrayObject>(&_objects[ref.index].content) : nullptr;
}

const ClassLayout* Graph::LayoutOf(ObjectRef ref) const {
    const ClassObject* object = Class(ref);
    return object && object->layout < _layouts.size() ? &_layouts[object->layout] : nullptr;
}

const Value* Graph::Member(ObjectRef ref, std::string_view memberName) const {
    const ClassLayout* layout = LayoutOf(ref);
    if (!layout) return nullptr;
    const int index = layout->MemberIndex(memberName);
    const ClassObject& object = *Class(ref);
    // The object may hold fewer values than its layout has names, so the position is checked
    // against both.
    if (index < 0 || static_cast<size_t>(index) >= object.values.size()) return nullptr;
    return &object.values[static_cast<size_t>(index)];
}

const std::string* Graph::StringOf(const Value& value) const {
    const std::optional<ObjectRef> ref = value.Object();
    if (!ref) return nullptr;
    const StringObject* text = String(*ref);
    return text ? &text->value : nullptr;
}

}  // namespace Platform::Nrbf
