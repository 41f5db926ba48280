// Position and scale of a scene object, local to its parent; no rotation is needed by the game.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace Platform {

class SceneObject;

// The world position and scale are kept from one read to the next and worked out again only
// after this transform or one above it changed, so reading them every step costs no walk up
// the parents.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    // Derived through the parents: parent position + parent scale * local position.
    Vector3 Position() const {
        if (_stale) Refresh();
        return _worldPosition;
    }
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const {
        if (_stale) Refresh();
        return _worldScale;
    }

    Transform* Parent() const;
    SceneObject& Owner() const { return _owner; }
    // Goes up whenever the world position or scale may have changed (this transform or one above
    // it moved or scaled): a reader that kept the version can tell that nothing moved without
    // comparing positions.
    uint32_t Version() const { return _version; }

private:
    friend class SceneObject;

    // The world values of this transform and everything below must be worked out anew. A stale
    // transform has only stale ones below it, so the walk stops at the first stale one.
    void MarkStale();
    void Refresh() const;

    SceneObject& _owner;
    Vector3 _localPosition;             // relative to the parent, in its scaled units
    Vector3 _localScale{1, 1, 1};       // multiplies everything below
    mutable Vector3 _worldPosition;     // Position() as last worked out
    mutable Vector3 _worldScale{1, 1, 1};  // LossyScale() as last worked out
    mutable bool _stale = true;         // the two above wait to be worked out
    uint32_t _version = 0;              // see Version; bumped as the transform goes stale
};

}  // namespace Platform
