// Box shapes.
#include "platform/physics/BoxCollider2D.h"

#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "platform/core/Log.h"

namespace Platform {

// Makes a Box2D box from the full size and the object's world scale. SetSize stores the size and
// calls RefreshShape, through which the base class asks MakeShape for a fresh shape.
void BoxCollider2D::SetSize(Vector2 size) {
    _size = size;
    RefreshShape();
}

std::unique_ptr<b2Shape> BoxCollider2D::MakeShape(Vector2 scale, Vector2 offset) const {
    // Box2D takes half extents, and fabs lets a mirrored object keep a valid box: width 2 at scale
    // -1.5 gives 1.5.
    const float halfWidth = 0.5f * _size.x * std::fabs(scale.x);
    const float halfHeight = 0.5f * _size.y * std::fabs(scale.y);
    // Box2D keeps a skin of b2_polygonRadius around polygons; anything thinner is no box.
    if (!std::isfinite(halfWidth) || !std::isfinite(halfHeight) || halfWidth < b2_linearSlop ||
        halfHeight < b2_linearSlop) {
        Log::Error("A box collider needs a width and height of at least 0.01 after scaling", this);
        return nullptr;
    }
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(halfWidth, halfHeight, b2Vec2(offset.x, offset.y), 0);
    return box;
}

}  // namespace Platform
