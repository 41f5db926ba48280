// Convex polygon shapes, checked before Box2D sees them (it asserts on degenerate ones).
#include "platform/physics/PolygonCollider2D.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace Platform {

namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Box2D welds corners closer than half a linear slop and wraps the rest in their hull; the
// shape is usable when that hull keeps at least three corners and a real area.
bool MakesAPolygon(const std::vector<Vector2>& points) {
    std::vector<Vector2> welded;
    constexpr float kWeld = 0.5f * b2_linearSlop;
    for (const Vector2 p : points) {
        bool unique = true;
        for (const Vector2 q : welded) unique = unique && (p - q).SqrMagnitude() >= kWeld * kWeld;
        if (unique) welded.push_back(p);
    }
    if (welded.size() < 3) return false;
    // Some triangle of the corners with a real area means a hull of three or more corners
    // whose area Box2D can divide by.
    float area = 0;
    for (size_t i = 1; i + 1 < welded.size(); ++i) {
        for (size_t j = i + 1; j < welded.size(); ++j) area = std::max(area, std::fabs(Cross(welded[0], welded[i], welded[j])));
    }
    return area > 1e-4f;
}
}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    RefreshShape();
}

std::unique_ptr<b2Shape> PolygonCollider2D::MakeShape(Vector2 scale, Vector2 offset) const {
    const int count = static_cast<int>(_points.size());
    if (count < 3 || count > kMaxPoints) {
        Log::Error("A polygon collider needs 3 to 8 points, not " + std::to_string(count), this);
        return nullptr;
    }
    std::vector<Vector2> scaled;
    scaled.reserve(_points.size());
    for (const Vector2 p : _points) {
        const Vector2 s(p.x * scale.x + offset.x, p.y * scale.y + offset.y);
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) {
            Log::Error("A polygon collider's points must be finite", this);
            return nullptr;
        }
        scaled.push_back(s);
    }
    if (!MakesAPolygon(scaled)) {
        Log::Error("A polygon collider's points enclose no area", this);
        return nullptr;
    }
    b2Vec2 vertices[kMaxPoints];
    for (int i = 0; i < count; ++i) vertices[i].Set(scaled[i].x, scaled[i].y);
    auto polygon = std::make_unique<b2PolygonShape>();
    polygon->Set(vertices, count);
    return polygon;
}

}  // namespace Platform
