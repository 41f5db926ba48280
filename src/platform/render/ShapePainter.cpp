// Signed distance primitives and coverage-based painting.
#include "platform/render/ShapePainter.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Turns signed distance functions into anti-aliased pixels. For each pixel centre a field gives a
// distance, Coverage maps it to 0..1 across a one-pixel band around the edge, and the result
// either blends a colour through Over or lowers the alpha in Cut. Fill and Cut take fields in unit
// coordinates and convert through _origin and _unit, while FillPixels works in pixels directly.
// Take moves the picture out, so it comes last.
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Blends with straight, not premultiplied, alpha: white at coverage 0.5 over a transparent pixel
// gives alpha 128 and stays 255 in each channel, because the mix is divided by outA.
Color32 Over(Color32 dst, Color32 src, float coverage) {
    const float sa = src.a / 255.0f * coverage;
    const float da = dst.a / 255.0f;
    const float outA = sa + da * (1 - sa);
    if (outA <= 0) return {};
    auto mix = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / outA));
    };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), static_cast<uint8_t>(std::lround(outA * 255))};
}
}  // namespace

float Sdf::Circle(Vector2 p, Vector2 center, float radius) { return (p - center).Magnitude() - radius; }

// The box is shrunk by radius and the distance then reduced by it, which rounds the corners. With
// half size 10 and radius 2, a point 12 right of the centre has q = (4, -8) and distance 4 - 2 =
// 2. The radius is capped at the smaller half size.
float Sdf::RoundBox(Vector2 p, Vector2 center, Vector2 halfSize, float radius) {
    radius = std::min({radius, halfSize.x, halfSize.y});
    const Vector2 d = p - center;
    const Vector2 q{std::fabs(d.x) - halfSize.x + radius, std::fabs(d.y) - halfSize.y + radius};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Sdf::Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    const float len2 = Dot(ba, ba);
    // The nearest point on the line, as a fraction from a to b. Equal ends give 0, which leaves a
    // circle around a.
    const float h = len2 > 0 ? Mathf::Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return (pa - ba * h).Magnitude() - halfWidth;
}

float Sdf::Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // Fewer than three points enclose nothing; the huge distance gives zero coverage everywhere.
    if (v.size() < 3) return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i];
        const Vector2 w = p - v[i];
        const float t = Mathf::Clamp01(Dot(w, e) / Dot(e, e));
        const Vector2 b = w - e * t;
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // Flips the sign for each edge that a horizontal ray from p crosses, upward or downward,
        // so an odd number of crossings means inside and the winding does not matter.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    // Distances stay squared in the loop, so one root is enough.
    return sign * std::sqrt(d);
}

float Sdf::Arc(Vector2 p, Vector2 center, float radius, float halfWidth, float a0, float a1) {
    const Vector2 d = p - center;
    float angle = std::atan2(d.y, d.x);
    const float span = a1 - a0;
    float rel = std::fmod(angle - a0, 2 * Mathf::kPi);
    // fmod keeps the sign of its first operand: with a0 = 3 and angle = -3, rel goes from -6 to
    // about 0.28, the true way past the start.
    if (rel < 0) rel += 2 * Mathf::kPi;
    if (rel <= span) return std::fabs(d.Magnitude() - radius) - halfWidth;
    const Vector2 e0 = center + Vector2(std::cos(a0), std::sin(a0)) * radius;
    const Vector2 e1 = center + Vector2(std::cos(a1), std::sin(a1)) * radius;
    return std::min((p - e0).Magnitude(), (p - e1).Magnitude()) - halfWidth;
}

// A 200 x 100 picture gets _unit 100 and _origin (50, 0). The minimum of 1 keeps the division by
// _unit valid for an empty picture.
ShapePainter::ShapePainter(int width, int height) : _image(width, height) {
    const float side = static_cast<float>(std::min(_image.Width(), _image.Height()));
    _unit = std::max(1.0f, side);
    _origin = {(_image.Width() - side) / 2, (_image.Height() - side) / 2};
}

void ShapePainter::FillPixels(const Field& field, Color32 color) {
    for (int y = 0; y < _image.Height(); ++y) {
        for (int x = 0; x < _image.Width(); ++x) {
            const float coverage = Coverage(field({x + 0.5f, y + 0.5f}));
            if (coverage <= 0) continue;
            _image.Set(x, y, Over(_image.At(x, y), color, coverage));
        }
    }
}

void ShapePainter::Fill(const Field& unitField, Color32 color) {
    // The answer is scaled back to pixels because Coverage expects them; unscaled unit distances
    // would blur the edge over the whole picture.
    FillPixels([&](Vector2 p) { return unitField((p - _origin) / _unit) * _unit; }, color);
}

void ShapePainter::Cut(const Field& unitField) {
    for (int y = 0; y < _image.Height(); ++y) {
        for (int x = 0; x < _image.Width(); ++x) {
            const Vector2 unit = (Vector2(x + 0.5f, y + 0.5f) - _origin) / _unit;
            const float coverage = Coverage(unitField(unit) * _unit);
            if (coverage <= 0) continue;
            Color32 pixel = _image.At(x, y);
            pixel.a = static_cast<uint8_t>(std::lround(pixel.a * (1 - coverage)));
            _image.Set(x, y, pixel);
        }
    }
}

PixelImage ShapePainter::RoundedRect(int width, int height, float radius, float thickness) {
    constexpr Color32 kWhite{255, 255, 255, 255};
    ShapePainter paint(width, height);
    const Vector2 half{width / 2.0f, height / 2.0f};
    if (thickness <= 0) {
        paint.FillPixels([&](Vector2 p) { return Sdf::RoundBox(p, half, half, radius); }, kWhite);
    } else {
        paint.FillPixels([&](Vector2 p) {
            const float outer = Sdf::RoundBox(p, half, half, radius);
            // Keeps the band between the edge and thickness inside it. For thickness 3, a point 1
            // pixel in gives max(-1, -2) = -1 and is painted; one 5 pixels in gives max(-5, 2) = 2
            // and is not.
            return Sdf::Subtract(outer, outer + thickness);
        }, kWhite);
    }
    return paint.Take();
}

}  // namespace Platform
