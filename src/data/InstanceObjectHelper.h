// Configuration assets through which one scene component publishes itself to the others.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace Tolvaris::GameComponents::InstanceObjectHelper {

class InstanceObjectHelper : public Platform::Asset {
public:
    template <class T>
    void SetInstance(T* target) {
        _instance = target;
    }
    // Empty when nothing (alive) is stored; a stored object that is not a T is logged as an error.
    template <class T>
    T* GetInstance() const {
        Platform::Object* stored = _instance.Get();
        if (!stored) return nullptr;
        T* typed = dynamic_cast<T*>(stored);
        if (!typed)
            Platform::Log::Error("The instance " + Platform::FullTypeName(typeid(*stored)) + " is not a " +
                                 Platform::FullTypeName<T>());
        return typed;
    }

private:
    Platform::ObjectPtr<Platform::Object> _instance;  // the last object stored
};

}  // namespace Tolvaris::GameComponents::InstanceObjectHelper

namespace Tolvaris::GameComponents {

// The typed holders (GameViewInstance and the others) are this, one per published component.
// The holder is never cleared: after the component's scene is gone, Instance reads as empty.
template <class T>
class InstanceHolder : public Platform::Asset {
public:
    T* Instance() const { return _instance.Get(); }
    void SetInstance(T* component) { _instance = component; }

private:
    Platform::ObjectPtr<T> _instance;  // the last component written in
};

}  // namespace Tolvaris::GameComponents
