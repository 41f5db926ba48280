// Circle shapes.
#include "platform/physics/CircleCollider2D.h"

#include <box2d/b2_circle_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace Platform {

// Makes a Box2D circle from the radius and the object's world scale. SetRadius stores the radius
// and has the base class rebuild the fixture through MakeShape.
void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    RefreshShape();
}

std::unique_ptr<b2Shape> CircleCollider2D::MakeShape(Vector2 scale, Vector2 offset) const {
    // An uneven scale still gives a circle: radius 0.5 at scale (2, -3) becomes 1.5.
    const float radius = _radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!std::isfinite(radius) || radius < b2_linearSlop) {
        Log::Error("A circle collider needs a radius of at least 0.005 after scaling", this);
        return nullptr;
    }
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_radius = radius;
    circle->m_p.Set(offset.x, offset.y);
    return circle;
}

}  // namespace Platform
