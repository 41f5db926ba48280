// Scene tree structure, activation propagation and destruction.
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/ScratchList.h"
#include "platform/core/StructureGuard.h"

namespace Platform {

// Maintains the object tree, in which a parent's child list or a scene's root list owns each node,
// and turns changes to it into component callbacks. Switching, reparenting and scene moves first
// alter the structure, then call RefreshHierarchy, which updates the cached active flags of the
// subtree before it notifies components. Destruction marks and notifies a subtree first; its
// memory goes later, with the owning pointer.
SceneObject::SceneObject(Scene& scene, std::string name)
    : Object(std::move(name)), _scene(&scene), _transform(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    if (parent) {
        std::unique_ptr<SceneObject> object(new SceneObject(*parent->_scene, std::move(name)));
        SceneObject& ref = *object;
        ref._parent = parent;
        parent->_children.push_back(std::move(object));
        if (parent->IsDestroyed()) {
            // It is freed with its parent at the end of the frame, having never woken.
            Log::Warning("'" + ref.Name() + "' is made under '" + parent->Name() + "', which is destroyed: it goes with it", &ref);
            // The mark keeps the object inactive for good, and Attach destroys at once any
            // component added to it.
            ref.MarkDestroyed();
        } else if (parent->_scene->IsClosed()) {
            Log::Warning("'" + ref.Name() + "' is made in scene '" + parent->_scene->Name() + "' while it is torn down: it never comes alive", &ref);
        }
        // With no components or children yet there is nothing to notify, so the flag is set
        // directly; Attach wakes components as they come.
        ref._activeInHierarchy = ref.ComputeActiveInHierarchy();
        return ref;
    }
    return CreateIn(Engine::Current().ActiveScene(), std::move(name));
}

SceneObject& SceneObject::CreateIn(Scene& scene, std::string name) {
    std::unique_ptr<SceneObject> object(new SceneObject(scene, std::move(name)));
    SceneObject& ref = *object;
    scene._roots.push_back(std::move(object));
    if (scene.IsClosed()) {
        Log::Warning("'" + ref.Name() + "' is made in scene '" + scene.Name() + "' while it is torn down: it never comes alive", &ref);
    }
    ref._activeInHierarchy = ref.ComputeActiveInHierarchy();
    return ref;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._owner = this;
    ref.SetName(Name());
    _components.push_back(std::move(component));
    ++_componentsVersion;
    // Added to an object already gone: it goes with the object, never having woken.
    if (IsDestroyed()) ref.DestroyNow();
    if (_activeInHierarchy) {
        ref.EnsureAwake();
        ref.RefreshEnabled();
    }
    return ref;
}

// Reads the parent's cached flag, so parents must be updated before children. With A active, B
// switched off and C under B switched on, B gives false and C takes false from B. Only roots ask
// whether the scene is building; the rest inherit the answer.
bool SceneObject::ComputeActiveInHierarchy() const {
    if (!_activeSelf || _building || IsDestroyed() || _scene->IsClosed()) return false;
    if (_parent) return _parent->_activeInHierarchy;
    return !_scene->IsBuilding();
}

void SceneObject::CollectFlagChanges(std::vector<SceneObject*>& changed) {
    const bool now = ComputeActiveInHierarchy();
    // An unchanged flag ends the descent, because the children already took it into account. A
    // child that is switched off stays false when its parent turns on, and nothing below it is
    // visited.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    changed.push_back(this);
    for (auto& child : _children) child->CollectFlagChanges(changed);
}

void SceneObject::RefreshHierarchy() {
    ScratchList<SceneObject*> changed;
    CollectFlagChanges(*changed);
    if (changed->empty()) return;
    // Callbacks may restructure the tree; hold weak references and re-check each object.
    ScratchList<ObjectPtr<SceneObject>> objects;
    objects->assign(changed->begin(), changed->end());
    // The first entry is this object, and the others flipped the same way, since no child stays
    // active under an inactive parent.
    const bool activated = changed->front()->_activeInHierarchy;
    const StructureGuard::Scope walk(StructureGuard::OfCurrentEngine(), Walk::Components);
    for (const auto& weak : *objects) {
        SceneObject* object = weak.Get();
        // An earlier callback may have freed this object or flipped it back. If P's OnEnable
        // switches its child C off, that nested refresh has already dealt with C, so this walk
        // passes over it.
        if (!object || object->_activeInHierarchy != activated) continue;
        // Goes by index and rereads the size because a callback may add components and reallocate
        // the vector.
        for (size_t i = 0; i < object->_components.size(); ++i) {
            Component& c = *object->_components[i];
            if (activated) {
                c.EnsureAwake();
            } else {
                c.StopAllRoutines();
            }
            c.RefreshEnabled();
            if (object->IsDestroyed() || object->_activeInHierarchy != activated) break;
        }
    }
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active || IsDestroyed()) return;
    // Under an inactive parent only this switch changes: the refresh finds the cached flag still
    // false and runs no callback.
    _activeSelf = active;
    RefreshHierarchy();
}

SceneObject& SceneObject::Root() {
    SceneObject* node = this;
    while (node->_parent) node = node->_parent;
    return *node;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    return _parent ? _parent->_children : _scene->_roots;
}

// Hands ownership to the caller; dropping the result frees the whole subtree. Null means the list
// no longer holds the object, as when Scene::DestroyAll has taken the roots out.
std::unique_ptr<SceneObject> SceneObject::DetachFromSiblings() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    return self;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* node = _parent; node; node = node->_parent) {
        if (node == &ancestor) return true;
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == _parent || IsDestroyed()) return;
    // A cycle would make the parent walks in Root and IsChildOf endless.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Log::Error("Cannot parent an object to itself or to one of its children", this);
        return;
    }
    if (parent && parent->IsDestroyed()) {
        // Its children go with it: this one would be freed without its OnDestroy.
        Log::Error("Cannot move " + Name() + " under " + parent->Name() + ": it is destroyed", this);
        return;
    }
    // Read before the parent changes, since afterwards these would be worked out against the new
    // one.
    const Vector3 worldPosition = _transform.Position();
    const Vector3 worldScale = _transform.LossyScale();
    std::unique_ptr<SceneObject> self = DetachFromSiblings();
    if (!self) {
        // Its scene is emptying and already let go of it.
        Log::Error("Cannot move " + Name() + ": its scene is being unloaded", this);
        return;
    }
    // Set between detaching and reinserting, because SiblingList picks the list by _parent. With a
    // null parent _scene stays, so the object becomes a root of its present scene.
    _parent = parent;
    _transform.MarkStale();
    if (parent && parent->_scene != _scene) MoveToScene(*parent->_scene);
    SiblingList().push_back(std::move(self));
    if (keepWorldPosition) {
        _transform.SetPosition(worldPosition);
        const Vector3 parentScale = parent ? parent->_transform.LossyScale() : Vector3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent scale is
        // 0 keeps the world value instead of dividing by zero.
        auto divide = [](float v, float by) { return by == 0 ? v : v / by; };
        _transform.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                  divide(worldScale.z, parentScale.z)});
    }
    // Comes last, so callbacks see the final parent and transform.
    RefreshHierarchy();
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (const auto& child : _children) {
        if (child->Name() == name) return child.get();
    }
    return nullptr;
}

int SceneObject::SiblingIndex() const {
    const auto& list = const_cast<SceneObject*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    std::unique_ptr<SceneObject> self = DetachFromSiblings();
    if (!self) return;
    auto& list = SiblingList();
    // Clamped against the list without this object. SetAsLastSibling on a in a, b, c, d passes 4,
    // the list now holds 3, and a lands at 3 behind d; negative indices become 0.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

void SceneObject::MoveToScene(Scene& scene) {
    // Counted per object, so moving a parent with two children adds 3.
    if (_scene != &scene) ++_scene->_departures;
    _scene = &scene;
    for (auto& child : _children) child->MoveToScene(scene);
}

void SceneObject::KeepAcrossLoads() {
    SceneObject& root = Root();
    Scene& kept = Engine::Current().KeptScene();
    if (root._scene == &kept || root.IsDestroyed()) return;
    // Must precede MoveToScene: a root's sibling list is found through _scene, which would then
    // name the kept scene.
    std::unique_ptr<SceneObject> self = root.DetachFromSiblings();
    if (!self) {
        Log::Error("Cannot keep " + root.Name() + " across loads: its scene is being unloaded", &root);
        return;
    }
    root.MoveToScene(kept);
    kept._roots.push_back(std::move(self));
    // An object made in a scene still being built waits for that scene; the kept scene is not
    // built, so the object comes alive here.
    root.RefreshHierarchy();
}

void SceneObject::DestroySubtree() {
    if (IsDestroyed()) return;
    // Marked before any callback runs, so a nested Destroy on this object returns at once and the
    // flags below fall to false.
    MarkDestroyed();
    const StructureGuard::Scope walk(StructureGuard::OfCurrentEngine(), Walk::Children);
    // Children first see their object gone, then every component is disabled and destroyed.
    std::vector<SceneObject*> changed;
    CollectFlagChanges(changed);
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->DestroyNow();
    // Callbacks may add, move or destroy children meanwhile; pass again until a pass finds no
    // live child, so that none is skipped.
    for (bool destroyedAny = true; destroyedAny;) {
        destroyedAny = false;
        // A callback can reorder children under the walk. If b, at slot 1 of a, b, c, makes c the
        // first sibling, the list becomes c, a, b and slot 2 holds b again; the next pass finds c.
        for (size_t i = 0; i < _children.size(); ++i) {
            SceneObject& child = *_children[i];
            if (child.IsDestroyed()) continue;
            child.DestroySubtree();
            destroyedAny = true;
        }
    }
}

void SceneObject::Destroy() {
    if (IsDestroyed()) return;
    DestroySubtree();
    // Only the top object is detached: its descendants stay in their parents' lists and are freed
    // with it. If the list has already let go of it, whoever holds it frees it.
    if (std::unique_ptr<SceneObject> self = DetachFromSiblings()) Engine::Current().Bury(std::move(self));
}

void SceneObject::EndBuild() {
    // Cleared first, as the refresh would otherwise still compute the object as inactive.
    _building = false;
    RefreshHierarchy();
}

}  // namespace Platform
