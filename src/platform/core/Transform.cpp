// World position and scale through the parent chain.
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace Platform {

namespace {
float SafeDivide(float v, float by) { return by == 0 ? 0 : v / by; }
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    if (!parent) return _localPosition;
    return parent->Position() + Vector3::Scale(parent->LossyScale(), _localPosition);
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    if (!parent) {
        _localPosition = world;
        return;
    }
    const Vector3 offset = world - parent->Position();
    const Vector3 scale = parent->LossyScale();
    _localPosition = {SafeDivide(offset.x, scale.x), SafeDivide(offset.y, scale.y), SafeDivide(offset.z, scale.z)};
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

}  // namespace Platform
