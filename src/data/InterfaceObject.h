// Editor-set references typed by an interface, resolved to the implementing object on each read.
// A read is checked against the live target every time, but the casts that find the implementer
// are made again only when the target or the component it led to changed.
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

    // An asset, a component, or a scene object carrying a component of T.
    T* Value() const {
        Platform::Object* target = objTarget.Get();
        if (!target) {
            Platform::Log::Error(Platform::ShortTypeName<T>() + " cannot be null!");
            return nullptr;
        }
        if (_resolved && target->InstanceId() == _resolvedFrom &&
            (!_resolvedComponent.IsAssigned() || _resolvedComponent.Get()))
            return _resolved;
        _resolved = nullptr;
        _resolvedComponent = nullptr;
        if (auto* typed = dynamic_cast<T*>(target)) return Remember(target, typed, nullptr);
        if (auto* sceneObject = dynamic_cast<Platform::SceneObject*>(target)) {
            if (T* component = sceneObject->GetComponent<T>())
                return Remember(target, component, dynamic_cast<Platform::Component*>(component));
        }
        Platform::Log::Error("Can't cast " + Platform::FullTypeName(typeid(*target)) + " to " +
                                 Platform::FullTypeName<T>(),
                             target);
        return nullptr;
    }

    Platform::ObjectPtr<Platform::Object> objTarget;  // set by the scene builder

private:
    T* Remember(const Platform::Object* target, T* resolved, Platform::Component* component) const {
        _resolvedFrom = target->InstanceId();
        _resolved = resolved;
        _resolvedComponent = component;
        return resolved;
    }

    mutable int32_t _resolvedFrom = 0;                                // the target _resolved came from
    mutable T* _resolved = nullptr;                                   // the last answer
    mutable Platform::ObjectPtr<Platform::Component> _resolvedComponent;  // the component it is, when found on an object
};

}  // namespace Packs::InterfaceObject
