// World position and scale through the parent chain.
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace Platform {

namespace {
// Derives world position and scale from local values on demand. Setters mark this transform and
// those below it stale, and the next world read goes through Refresh, which reads the parent and
// so refreshes it first if needed. SafeDivide yields 0 for a zero parent scale.
float SafeDivide(float v, float by) { return by == 0 ? 0 : v / by; }
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    MarkStale();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    MarkStale();
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    if (!parent) {
        SetLocalPosition(world);
        return;
    }
    // The inverse of Refresh: with the parent at x 10 and scale 2, world x 16 is stored as (16 -
    // 10) / 2 = 3.
    const Vector3 offset = world - parent->Position();
    const Vector3 scale = parent->LossyScale();
    SetLocalPosition({SafeDivide(offset.x, scale.x), SafeDivide(offset.y, scale.y), SafeDivide(offset.z, scale.z)});
}

void Transform::MarkStale() {
    // A stale transform has changed since it was last read, so its version already moved on
    // from whatever a reader kept then.
    if (_stale) return;
    _stale = true;
    ++_version;
    for (size_t i = 0; i < _owner.ChildCount(); ++i) _owner.Child(i).GetTransform().MarkStale();
}

void Transform::Refresh() const {
    const Transform* parent = Parent();
    if (!parent) {
        _worldPosition = _localPosition;
        _worldScale = _localScale;
    } else {
        _worldPosition = parent->Position() + Vector3::Scale(parent->LossyScale(), _localPosition);
        _worldScale = Vector3::Scale(parent->LossyScale(), _localScale);
    }
    _stale = false;
}

}  // namespace Platform
