// Editor-set references typed by an interface, resolved to the implementing object on each read.
#pragma once

#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"

namespace Packs::InterfaceObject {

class AbstractInterfaceObject {
public:
    virtual ~AbstractInterfaceObject() = default;
    // The interface the target must satisfy.
    virtual const std::type_info& TargetType() const = 0;
};

template <class T>
class InterfaceObject : public AbstractInterfaceObject {
public:
    InterfaceObject() = default;
    explicit InterfaceObject(Platform::Object* target) : objTarget(target) {}

    const std::type_info& TargetType() const override { return typeid(T); }

    // Nothing is cached: an asset, a component, or a scene object carrying a component of T.
    T* Value() const {
        Platform::Object* target = objTarget.Get();
        if (!target) {
            Platform::Log::Error(Platform::ShortTypeName<T>() + " cannot be null!");
            return nullptr;
        }
        if (auto* typed = dynamic_cast<T*>(target)) return typed;
        if (auto* sceneObject = dynamic_cast<Platform::SceneObject*>(target)) {
            if (T* component = sceneObject->GetComponent<T>()) return component;
        }
        Platform::Log::Error("Can't cast " + Platform::FullTypeName(typeid(*target)) + " to " +
                                 Platform::FullTypeName<T>(),
                             target);
        return nullptr;
    }

    Platform::ObjectPtr<Platform::Object> objTarget;  // set by the scene builder
};

}  // namespace Packs::InterfaceObject
