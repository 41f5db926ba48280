// Scene roots and their teardown.
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"
#include "platform/core/StructureGuard.h"

namespace Platform {

// Owns a scene's root objects, wakes them once building ends and empties the scene by closing it,
// then destroying each batch of roots before freeing that batch.
Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    DestroyAll();
    // Runs after every object is gone, so OnDestroy callbacks can still use the scene's services.
    _extensions.clear();
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) roots.push_back(root.get());
    return roots;
}

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& root : _roots) {
        if (root->Name() == name) return root.get();
    }
    return nullptr;
}

void Scene::EndBuilding() {
    _building = false;
    const StructureGuard::Scope walk(StructureGuard::OfCurrentEngine(), Walk::Children);
    for (SceneObject* root : Roots()) {
        if (!root->IsDestroyed()) root->RefreshHierarchy();
    }
}

void Scene::DestroyAll() {
    Close();
    const StructureGuard::Scope walk(StructureGuard::OfCurrentEngine(), Walk::SceneTeardown);
    // Callbacks may create or destroy objects while the scene empties; repeat until it is empty.
    while (!_roots.empty()) {
        // Taking the whole list leaves _roots empty, so a root made by a callback waits for the
        // next pass instead of changing the vector being walked.
        std::vector<std::unique_ptr<SceneObject>> roots = std::move(_roots);
        _roots.clear();
        for (auto& root : roots) root->DestroySubtree();
        roots.clear();
    }
}

}  // namespace Platform
