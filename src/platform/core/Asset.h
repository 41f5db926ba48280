// Configuration assets: named, alive for the whole run, shared by every component wired to them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

namespace Platform {

class Asset : public Object {
public:
    explicit Asset(std::string name = {}) : Object(std::move(name)) {}
};

// Owns every asset of the run, by name; the scene builders fill it from the configuration.
// Names are unique: a second asset of a name is refused (an error; lookups keep answering the
// first, and the refused one stays alive, unregistered, for whoever holds it). Looking up a name
// that does not exist is an error too: the configuration and the code disagree.
class AssetRegistry {
public:
    template <class T, class... Args>
    T& Add(const std::string& name, Args&&... args) {
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *asset;
        AddObject(name, std::move(asset));
        return ref;
    }
    Object& AddObject(const std::string& name, std::unique_ptr<Object> object) {
        Object& ref = *object;
        ref.SetName(name);
        if (_assets.contains(name)) {
            Log::Error("Asset '" + name + "' is defined twice: the second one is refused", &ref);
            _refused.push_back(std::move(object));
            return ref;
        }
        _assets[name] = std::move(object);
        return ref;
    }
    // Null, with an error logged, when missing or of another class.
    template <class T>
    T* Get(const std::string& name) const {
        auto it = _assets.find(name);
        if (it == _assets.end()) {
            Log::Error("Asset '" + name + "' is missing");
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(it->second.get());
        if (!typed) Log::Error("Asset '" + name + "' is not a " + ShortTypeName<T>());
        return typed;
    }
    // The same as Get; for an asset that may be left out, ask Contains first.
    template <class T>
    T* Find(const std::string& name) const {
        return Get<T>(name);
    }
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (const auto& [name, asset] : _assets) {
            if (auto* typed = dynamic_cast<T*>(asset.get())) found.push_back(typed);
        }
        return found;
    }
    bool Contains(const std::string& name) const { return _assets.contains(name); }
    size_t Count() const { return _assets.size(); }

private:
    std::map<std::string, std::unique_ptr<Object>> _assets;  // by name
    std::vector<std::unique_ptr<Object>> _refused;           // second assets of a taken name
};

}  // namespace Platform
