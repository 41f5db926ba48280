// An axis-aligned box collider: blocks, walls and lines.
#pragma once

#include "platform/physics/Collider2D.h"

namespace Platform {

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vector2 size = {1, 1}) : _size(size) {}

    Vector2 Size() const { return _size; }
    // Full width and height in the object's local units; each must be positive.
    void SetSize(Vector2 size);

protected:
    std::unique_ptr<b2Shape> MakeShape(Vector2 scale, Vector2 offset) const override;

private:
    Vector2 _size;  // full width and height, local units
};

}  // namespace Platform
