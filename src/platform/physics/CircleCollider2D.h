// A round collider: balls and round items.
#pragma once

#include "platform/physics/Collider2D.h"

namespace Platform {

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : _radius(radius) {}

    float Radius() const { return _radius; }
    // Must be positive; scaled by the larger of the object's world x and y scale.
    void SetRadius(float radius);

protected:
    std::unique_ptr<b2Shape> MakeShape(Vector2 scale, Vector2 offset) const override;

private:
    float _radius;  // in the object's local units
};

}  // namespace Platform
