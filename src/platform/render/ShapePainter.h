// Draws anti-aliased shapes into a picture from signed distance functions.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PixelImage.h"

namespace Platform {

// Signed distances: negative inside, positive outside, in the units of the point given.
struct Sdf {
    static float Circle(Vector2 p, Vector2 center, float radius);
    // A box of half size halfSize whose corners are rounded by radius.
    static float RoundBox(Vector2 p, Vector2 center, Vector2 halfSize, float radius);
    // A line from a to b with round ends, halfWidth on each side.
    static float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
    // A closed polygon; the points may wind either way.
    static float Polygon(Vector2 p, const std::vector<Vector2>& points);
    // Part of a circle's outline from angle a0 to a1 (radians, counter-clockwise from +x with
    // y pointing down the picture, so visually clockwise), with round ends.
    static float Arc(Vector2 p, Vector2 center, float radius, float halfWidth, float a0, float a1);
    static float Union(float a, float b) { return std::min(a, b); }
    static float Subtract(float a, float cut) { return std::max(a, -cut); }
    static float Intersect(float a, float b) { return std::max(a, b); }
};

class ShapePainter {
public:
    // Works on a transparent width x height picture. Unit coordinates map (0, 0)-(1, 1) onto the
    // largest square centred in it, y down; distances in unit coordinates scale with that square.
    ShapePainter(int width, int height);

    using Field = std::function<float(Vector2)>;

    // Paints colour over what is there wherever field < 0, with a one-pixel soft edge.
    // The field is given pixel-centre coordinates and answers in pixels.
    void FillPixels(const Field& field, Color32 color);
    // The same with the field in unit coordinates.
    void Fill(const Field& unitField, Color32 color);
    // Clears what lies inside the unit field (a hole).
    void Cut(const Field& unitField);

    int Width() const { return _image.Width(); }
    int Height() const { return _image.Height(); }
    PixelImage Take() { return std::move(_image); }

    // A white rounded rectangle of the given corner radius, or its outline of the given thickness
    // when thickness > 0; in pixels.
    static PixelImage RoundedRect(int width, int height, float radius, float thickness = 0);

private:
    float Coverage(float distancePixels) const { return Mathf::Clamp01(0.5f - distancePixels); }

    PixelImage _image;   // painted so far
    float _unit;         // pixels per unit
    Vector2 _origin;     // pixel position of unit (0, 0)
};

}  // namespace Platform
