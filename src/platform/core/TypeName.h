// Readable class names for log texts ("Can't cast A to B", singleton object names).
#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// The demangled full name, namespaces included: "Packs::DataManager::DataManager".
std::string FullTypeName(const std::type_info& type);
// The name without its namespaces: "DataManager".
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() { return FullTypeName(typeid(T)); }
template <class T>
std::string ShortTypeName() { return ShortTypeName(typeid(T)); }

}  // namespace Platform
