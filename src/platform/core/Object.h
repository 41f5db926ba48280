// Base of everything the engine names: assets, scene objects and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Unique in the run, never reused; pools key their stores on it.
    int32_t InstanceId() const { return _instanceId; }
    bool IsDestroyed() const { return _destroyed; }
    std::weak_ptr<const char> LifeToken() const { return _life; }

protected:
    void MarkDestroyed() { _destroyed = true; }

private:
    std::string _name;                  // shown in logs and used as a key by assets
    int32_t _instanceId;                // see InstanceId
    bool _destroyed = false;            // set when destroyed; memory may live to the end of the frame
    std::shared_ptr<const char> _life;  // expires when the memory goes; ObjectPtr watches it
};

// A reference that reads as empty once its object is destroyed or freed.
template <class T>
class ObjectPtr {
public:
    ObjectPtr() = default;
    ObjectPtr(std::nullptr_t) {}
    ObjectPtr(T* target) : _ptr(target) {
        if (target) _life = static_cast<const Object*>(target)->LifeToken();
    }
    template <class U>
    ObjectPtr(const ObjectPtr<U>& other) : ObjectPtr(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (!_ptr || _life.expired() || static_cast<const Object*>(_ptr)->IsDestroyed()) return nullptr;
        return _ptr;
    }
    // True when something was assigned, even if it is gone by now.
    bool IsAssigned() const { return _ptr != nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const ObjectPtr& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const char> _life;
};

}  // namespace Platform
