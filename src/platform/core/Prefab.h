// Object templates: a named builder that makes a fresh scene object with its components.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace Platform {

class SceneObject;

class Prefab : public Object {
public:
    // Fills in the new root object: components, fields, children. Lifecycle calls wait until it returns.
    using Builder = std::function<void(SceneObject& root)>;

    Prefab(std::string name, Builder builder);

    // A new object under parent (or a root of the active scene), named after the prefab.
    SceneObject& Instantiate(SceneObject* parent = nullptr) const;

private:
    Builder _builder;  // runs once per copy
};

// A copy of an object made by a prefab: the same builder, then the original's position and
// activity. Null (and an error logged) for an object no prefab made.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

}  // namespace Platform
