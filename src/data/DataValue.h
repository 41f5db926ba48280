// A value in a storage's dictionary: it carries its own kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "data/SavedRecord.h"

namespace Packs::DataManager {

// monostate stands for an empty reference (a null string or record).
using DataValue = std::variant<std::monostate, bool, int32_t, float, double, std::string, std::shared_ptr<SavedRecord>>;

// "Int32", "Single", a record's type name...: for logs and messages.
std::string KindName(const DataValue& value);

template <class T>
struct IsSharedRecord : std::false_type {};
template <class R>
struct IsSharedRecord<std::shared_ptr<R>> : std::is_base_of<SavedRecord, R> {};

template <class T>
std::string KindNameOf() {
    if constexpr (std::is_same_v<T, bool>) return "Boolean";
    else if constexpr (std::is_same_v<T, int32_t>) return "Int32";
    else if constexpr (std::is_same_v<T, float>) return "Single";
    else if constexpr (std::is_same_v<T, double>) return "Double";
    else if constexpr (std::is_same_v<T, std::string>) return "String";
    else {
        using Record = typename T::element_type;
        return Record().TypeName();
    }
}

}  // namespace Packs::DataManager
