// Segment and plane intersections.
#include "ui/MathUtilities.h"

namespace Packs {

namespace {
float Dot(Platform::Vector3 a, Platform::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

Platform::Vector3 MathUtilities::IntersectionOfLineAndPlane(Platform::Vector3 linePoint, Platform::Vector3 lineDirection,
                                                            Platform::Vector3 planePoint, Platform::Vector3 planeNormal) {
    const float along = Dot(lineDirection, planeNormal);
    if (along == 0) return linePoint;
    return linePoint - lineDirection * (Dot(linePoint - planePoint, planeNormal) / along);
}

std::optional<Platform::Vector2> MathUtilities::IntersectionOfLineSegment(const Segment& line1, const Segment& line2) {
    const auto& [a, b] = line1;
    const auto& [c, d] = line2;
    const Platform::Vector2 u = (b - a).Normalized();
    const Platform::Vector2 v = (d - c).Normalized();
    // The second line's normal in the plane: the forward axis crossed with v.
    const Platform::Vector2 n{-v.y, v.x};
    // Parallel lines, or a segment too short to have a direction.
    if (Platform::Vector2::Dot(u, n) == 0) return std::nullopt;
    const Platform::Vector2 p = IntersectionOfLineAndPlane(a, u, c, n).XY();
    if (Platform::Vector2::Dot(p - a, b - p) > 0 && Platform::Vector2::Dot(p - c, d - p) > 0) return p;
    return std::nullopt;
}

}  // namespace Packs
