// What a member or an array item holds: null, a primitive, or a reference to an object of the graph.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/io/nrbf/PrimitiveValue.h"

namespace Platform::Nrbf {

// An object of one Graph, by its position there; it says nothing about the stream's object ids.
struct ObjectRef {
    uint32_t index = 0;
    bool operator==(const ObjectRef&) const = default;
};

class Value {
public:
    Value() = default;  // null
    Value(PrimitiveValue primitive) : _data(std::move(primitive)) {}
    Value(ObjectRef object) : _data(object) {}
    template <class T>
        requires PrimitiveValue::kIsAlternative<T>
    Value(T primitive) : _data(PrimitiveValue(std::move(primitive))) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(_data); }
    const PrimitiveValue* Primitive() const { return std::get_if<PrimitiveValue>(&_data); }
    std::optional<ObjectRef> Object() const {
        const ObjectRef* ref = std::get_if<ObjectRef>(&_data);
        return ref ? std::optional<ObjectRef>(*ref) : std::nullopt;
    }
    // The primitive as T, or nothing when it is null, an object or another primitive type.
    template <class T>
    const T* As() const {
        const PrimitiveValue* primitive = Primitive();
        return primitive ? primitive->Get<T>() : nullptr;
    }

private:
    std::variant<std::monostate, PrimitiveValue, ObjectRef> _data;
};

}  // namespace Platform::Nrbf
