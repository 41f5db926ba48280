// Geometry helpers: the segment intersection behind the aim line.
#pragma once

#include <optional>
#include <utility>

#include "platform/core/Math.h"

namespace Packs {

class MathUtilities {
public:
    using Segment = std::pair<Platform::Vector2, Platform::Vector2>;

    // The crossing point when it lies strictly inside both segments: touching an end does not
    // count, and parallel or degenerate segments give nothing.
    static std::optional<Platform::Vector2> IntersectionOfLineSegment(const Segment& line1, const Segment& line2);
    // Where the line meets the plane. A line parallel to the plane has no single point; its
    // linePoint is returned then.
    static Platform::Vector3 IntersectionOfLineAndPlane(Platform::Vector3 linePoint, Platform::Vector3 lineDirection,
                                                        Platform::Vector3 planePoint, Platform::Vector3 planeNormal);
};

}  // namespace Packs
