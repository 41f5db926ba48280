// Position and scale of a scene object, local to its parent; no rotation is needed by the game.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }

    // Derived through the parents: parent position + parent scale * local position.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;

    Transform* Parent() const;
    SceneObject& Owner() const { return _owner; }

private:
    SceneObject& _owner;
    Vector3 _localPosition;             // relative to the parent, in its scaled units
    Vector3 _localScale{1, 1, 1};       // multiplies everything below
};

}  // namespace Platform
