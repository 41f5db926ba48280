// One loaded scene: its root objects and the per-scene services (physics world, canvas).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Platform {

class SceneObject;

// A per-scene service, made on first use and destroyed with the scene after its objects.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    std::vector<SceneObject*> Roots() const;
    size_t RootCount() const { return _roots.size(); }
    SceneObject* FindRoot(const std::string& name) const;

    // While building, no object of the scene is active: the builder sets every field before any
    // creation step runs. EndBuilding activates the scene.
    bool IsBuilding() const { return _building; }
    void BeginBuilding() { _building = true; }
    void EndBuilding();

    template <class T>
    T& Extension() {
        auto& slot = _extensions[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindExtension() const {
        auto it = _extensions.find(std::type_index(typeid(T)));
        return it == _extensions.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Destroys every object of the scene now (OnDisable, OnDestroy) and frees them, for good:
    // the scene is closed first.
    void DestroyAll();
    // From now on no object of the scene comes alive: one made in it never wakes and goes with
    // the scene. For a scene on its way out.
    void Close() { _closed = true; }
    bool IsClosed() const { return _closed; }

    // Objects that left this scene for another so far (kept across loads, or put under a parent
    // there): per-frame lists of the scene look for such objects only when this changed.
    uint64_t Departures() const { return _departures; }

private:
    friend class SceneObject;

    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;                       // in sibling order
    std::map<std::type_index, std::unique_ptr<SceneExtension>> _extensions; // see Extension
    bool _building = false;                                                 // see IsBuilding
    bool _closed = false;                                                   // see Close
    uint64_t _departures = 0;                                               // see Departures
};

}  // namespace Platform
