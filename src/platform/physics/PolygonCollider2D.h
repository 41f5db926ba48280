// A convex polygon collider (triangles and other block outlines).
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace Platform {

class PolygonCollider2D : public Collider2D {
public:
    // Box2D's limit on the corners of one polygon.
    static constexpr int kMaxPoints = 8;

    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vector2> points) : _points(std::move(points)) {}

    const std::vector<Vector2>& Points() const { return _points; }
    // 3 to kMaxPoints corners in the object's local units, in any order. A concave outline
    // collides as its convex hull; a degenerate one (no area) makes no shape and logs an error.
    void SetPoints(std::vector<Vector2> points);

protected:
    std::unique_ptr<b2Shape> MakeShape(Vector2 scale, Vector2 offset) const override;

private:
    std::vector<Vector2> _points;  // corners, local units
};

}  // namespace Platform
