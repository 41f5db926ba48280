// The class test behind GetComponent: dynamic_cast, with each class's answer kept per target.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace Platform {

// The component as a T, or null. A failed dynamic_cast walks the component's whole class tree
// and the game asks the same questions of the same classes every frame, so whether a class is a
// T is worked out once and kept (per thread, in a small table per T); the cast itself is then a
// static_cast for component classes and a dynamic_cast that is known to succeed for interfaces.
template <class T>
T* ComponentCast(Component& component) {
    struct Known {
        const std::type_info* type = nullptr;  // the class the answer is for
        bool isA = false;
    };
    constexpr std::size_t kSlots = 64;
    thread_local std::array<Known, kSlots> known{};
    const std::type_info* type = &typeid(component);
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    if (slot.type != type) slot = {type, dynamic_cast<T*>(&component) != nullptr};
    if (!slot.isA) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(&component);
    else return dynamic_cast<T*>(&component);
}

}  // namespace Platform
