// Running prefab builders with lifecycle calls held back until the object is complete.
#include "platform/core/Prefab.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Platform {

Prefab::Prefab(std::string name, Builder builder) : Object(std::move(name)), _builder(std::move(builder)) {}

SceneObject& Prefab::Instantiate(SceneObject* parent) const {
    SceneObject& root = SceneObject::Create(Name(), parent);
    root._building = true;
    root._activeInHierarchy = false;
    root._madeFrom = this;
    if (_builder) _builder(root);
    root.EndBuild();
    return root;
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
    const Prefab* prefab = original.MadeFrom();
    if (!prefab) {
        Log::Error("Cannot copy " + original.Name() + ": it was not made from a prefab", &original);
        return nullptr;
    }
    SceneObject& copy = prefab->Instantiate(parent);
    // Positions are set before activity so that OnEnable sees the final place.
    copy.GetTransform().SetPosition(original.GetTransform().Position());
    copy.GetTransform().SetLocalScale(original.GetTransform().LocalScale());
    copy.SetActive(original.ActiveSelf());
    return &copy;
}

}  // namespace Platform
