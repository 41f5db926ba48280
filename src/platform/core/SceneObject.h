// A node of the scene tree: activation, parent and ordered children, components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Platform {

class Scene;
class Prefab;

class SceneObject final : public Object {
public:
    // A new active object: a child of parent, or a root of the active scene.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    // A new root of the given scene.
    static SceneObject& CreateIn(Scene& scene, std::string name);
    ~SceneObject() override;

    // Activation. Deactivating disables every component below and stops their routines.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy. SetParent(nullptr) makes the object a root of its scene.
    SceneObject* Parent() const { return _parent; }
    SceneObject& Root();
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(size_t index) const { return *_children.at(index); }
    SceneObject* FindChild(const std::string& name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const SceneObject& ancestor) const;
    Scene& GetScene() const { return *_scene; }
    // Moves the object's root to the scene that survives scene loads.
    void KeepAcrossLoads();

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // Components. AddComponent runs the creation step and OnEnable at once when the object is
    // active (and not being built); otherwise they wait for its activation.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The one walk over the live components that are a T (every one for Component), by slot: a
    // visit may add components (they are visited too) or destroy some (skipped from then on).
    // A visit that returns bool stops the walk by returning false.
    template <class T = Component, class Visit>
    void ForEachComponent(Visit&& visit) const;
    // Every slot, destroyed components included until the end of the frame: walks skip those
    // with IsDestroyed.
    size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(size_t index) const { return *_components.at(index); }
    // Changes whenever a component is added or destroyed: what was looked up among the live
    // components holds while it stays the same.
    uint32_t ComponentsVersion() const { return _componentsVersion; }

    // The prefab that made this object; copying the object runs the same builder.
    const Prefab* MadeFrom() const { return _madeFrom; }

    // Disables everything below, runs OnDestroy, marks it all destroyed and frees it at the end of
    // the frame, so a component may destroy its own object from inside a callback. The object
    // leaves its parent's children at once.
    void Destroy();

private:
    friend class Prefab;
    friend class Scene;
    friend class Component;
    friend class Engine;

    SceneObject(Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> component);
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();
    std::unique_ptr<SceneObject> DetachFromSiblings();
    bool ComputeActiveInHierarchy() const;
    void CollectFlagChanges(std::vector<SceneObject*>& changed);
    void RefreshHierarchy();
    void MoveToScene(Scene& scene);
    void DestroySubtree();
    void EndBuild();

    Scene* _scene;                                       // the scene whose tree holds this object
    SceneObject* _parent = nullptr;                      // null for roots
    std::vector<std::unique_ptr<SceneObject>> _children; // in sibling order
    std::vector<std::unique_ptr<Component>> _components; // in the order they were added
    Transform _transform;                                // position and scale
    const Prefab* _madeFrom = nullptr;                   // see MadeFrom
    bool _activeSelf = true;                             // own switch
    bool _activeInHierarchy = false;                     // own switch and every ancestor's, cached
    bool _building = false;                              // a prefab is still filling it in
    uint32_t _componentsVersion = 0;                     // see ComponentsVersion
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T, class Visit>
void SceneObject::ForEachComponent(Visit&& visit) const {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c.IsDestroyed()) continue;
        T* typed = nullptr;
        if constexpr (std::is_same_v<T, Component>) typed = &c;
        else typed = ComponentCast<T>(c);
        if (!typed) continue;
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, T&>, bool>) {
            if (!visit(*typed)) return;
        } else {
            visit(*typed);
        }
    }
}

template <class T>
T* SceneObject::GetComponent() const {
    T* found = nullptr;
    ForEachComponent<T>([&found](T& typed) {
        found = &typed;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    ForEachComponent<T>([&found](T& typed) { found.push_back(&typed); });
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !_activeInHierarchy) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (const auto& child : _children) {
        for (T* below : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(below);
    }
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

}  // namespace Platform
