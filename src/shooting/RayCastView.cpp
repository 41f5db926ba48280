// Path of the aim line against the four borders, and its dots.
#include "shooting/RayCastView.h"

#include "platform/core/Log.h"
#include "ui/MathUtilities.h"

namespace Tolvaris::GameComponents::RayCastView {

using Platform::Vector2;

namespace {
// Rays and walls are drawn this far; the field is far smaller.
constexpr float kReach = 100;
// Number of points GetLines collects, the start included: 3 gives the start and two wall hits, so
// two segments.
constexpr int kPathHits = 3;
}  // namespace

// A template reference that resolves to null is skipped, so either one may be left unset.
void RayCastView::OnEnable() {
    if (DotView* small = dotView.Get()) small->Owner().SetActive(false);
    if (DotView* big = bigDotView.Get()) big->Owner().SetActive(false);
}

Vector2 RayCastView::BorderPosition(const Platform::ObjectPtr<Platform::SceneObject>& border) const {
    const Platform::SceneObject* object = border.Get();
    return object ? object->GetTransform().Position().XY() : Vector2();
}

RayCastView::CollideData RayCastView::GetDataCollideWithBorder(Vector2 point, Vector2 dir) const {
    const float r = ballRadius;
    const Vector2 up{0, 1};
    const Vector2 right{1, 0};
    const Vector2 side = dir.x > 0 ? BorderPosition(borderRight) - right * r : BorderPosition(borderLeft) + right * r;
    const Vector2 topPoint = BorderPosition(borderTop) - up * r;
    const Vector2 bottomPoint = BorderPosition(borderBot) - up * r;
    const Packs::MathUtilities::Segment ray{point, point + dir * kReach};
    const Packs::MathUtilities::Segment sideWall{side - up * kReach, side + up * kReach};
    const Packs::MathUtilities::Segment topWall{topPoint - right * kReach, topPoint + right * kReach};
    const Packs::MathUtilities::Segment bottomWall{bottomPoint - right * kReach, bottomPoint + right * kReach};

    // In this order, so that on equal distance the top or bottom wins over the side (a corner).
    std::vector<CollideData> hits;
    if (dir.y > 0) {
        if (auto hit = Packs::MathUtilities::IntersectionOfLineSegment(ray, topWall)) hits.push_back({*hit, {dir.x, -dir.y}});
    }
    if (dir.y < 0) {
        if (auto hit = Packs::MathUtilities::IntersectionOfLineSegment(ray, bottomWall))
            hits.push_back({*hit, {dir.x, -dir.y}});
    }
    if (auto hit = Packs::MathUtilities::IntersectionOfLineSegment(ray, sideWall)) hits.push_back({*hit, {-dir.x, dir.y}});

    if (hits.empty()) return {point + dir * kReach, dir};
    const CollideData* nearest = &hits.front();
    for (const CollideData& hit : hits) {
        // The strict comparison keeps the earlier entry on a tie, which the order of the pushes
        // relies on.
        if (Vector2::Distance(hit.point, point) < Vector2::Distance(nearest->point, point)) nearest = &hit;
    }
    return *nearest;
}

std::vector<Vector2> RayCastView::GetLines(Vector2 startPosition, Vector2 direction) const {
    std::vector<Vector2> lines;
    CollideData current{startPosition, direction};
    // Each pass stores the current point before computing the next, so the hit computed in the
    // last pass is dropped.
    for (int i = 0; i < kPathHits; ++i) {
        lines.push_back(current.point);
        current = GetDataCollideWithBorder(current.point, current.direction);
    }
    return lines;
}

// Walks the segments, using up distance as it goes. On (0, 0), (3, 0), (3, 4) a distance of 5
// leaves 2 after the first segment, and 2 / 4 of the second gives (3, 2).
Vector2 RayCastView::GetPoint(const std::vector<Vector2>& lines, float distance) {
    if (lines.empty()) return {};
    float remain = distance;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const Vector2 from = lines[i];
        const Vector2 to = lines[i + 1];
        const float length = Vector2::Distance(from, to);
        if (length >= remain) {
            // Guards the division below when two neighbouring points coincide.
            if (length <= 0) return from;
            return Vector2::Lerp(from, to, Platform::Mathf::Clamp01(remain / length));
        }
        remain -= length;
    }
    return lines.back();
}

void RayCastView::Show(Vector2 startPosition, Vector2 direction) { Show(GetLines(startPosition, direction)); }

void RayCastView::Show(const std::vector<Vector2>& lines) {
    DotView* small = dotView.Get();
    if (small) small->Owner().SetActive(false);
    _pooler.InActiveAll();
    if (lines.empty()) return;

    float total = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) total += Vector2::Distance(lines[i], lines[i + 1]);
    // With segments of 4 and 6 and a factor of 0.5, total is 10 - 6 * 0.5 = 7. A path of one
    // segment keeps its full length.
    if (lines.size() > 2)
        total -= Vector2::Distance(lines[lines.size() - 2], lines.back()) * (1 - rayCastDisPercentFactor);

    if (small && dotSpace > 0) {
        for (int k = 0;; ++k) {
            // Multiplied from k rather than summed, so rounding errors do not build up along the
            // line.
            const float distance = static_cast<float>(k) * dotSpace;
            // Written as a negation so that a NaN total also ends the loop.
            if (!(distance < total)) break;
            if (DotView* dot = _pooler.GetObj(small, &Owner())) dot->Show(GetPoint(lines, distance));
            // Checked after placing: with maxLength 1 and dotSpace 0.4, the dot at 1.2 is still
            // shown and is the last.
            if (distance > maxLength) break;
        }
    } else if (small) {
        // Dots at a spacing of 0 would never end.
        Platform::Log::Error("RayCastView dotSpace must be above 0", this);
    }

    DotView* big = bigDotView.Get();
    if (!big) return;
    // Skips the start and the end, so a path from GetLines gets one big dot, at its first hit.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        if (DotView* dot = _pooler.GetObj(big, &Owner())) dot->Show(lines[i]);
    }
}

void RayCastView::Hide() { _pooler.InActiveAll(); }

}  // namespace Tolvaris::GameComponents::RayCastView
