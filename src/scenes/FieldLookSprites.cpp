// The field's pictures, drawn from distance fields and kept for the run once made.
#include "scenes/FieldLookSprites.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/ShapePainter.h"

namespace BrickVolley {

using Platform::PixelImage;
using Platform::Sdf;
using Platform::ShapePainter;
using Platform::Sprite;
using Platform::Vector2;

namespace {
using Field = ShapePainter::Field;

// Builds the field's white pictures and keeps each one in a shared map under its name, so drawing
// work is set up only on the first request. Shapes are distance functions over a unit square that
// ShapePainter fills at the width and height it is given, while the plain fill and the glow are
// fixed pixel images. Item icons join the ring with a glyph's function, and the same glyph lookup
// decides which names are valid.
constexpr Platform::Color32 kWhite{255, 255, 255, 255};
// The ring's outer edge falls at 0.455 + 0.035 = 0.49, which leaves 0.01 of the unit square free
// for its soft edge.
constexpr float kRingRadius = 0.455f;    // unit coordinates: the ring's centre line
constexpr float kRingHalfWidth = 0.035f;
constexpr float kGlyphHalfWidth = 0.05f;
constexpr Vector2 kCentre{0.5f, 0.5f};

// Pictures are immutable once made and named by their recipe, so every scene shares them.
std::map<std::string, std::unique_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::unique_ptr<Sprite>> sprites;
    return sprites;
}

// The name is the whole key: makeField runs only on a miss, so two recipes under one name would
// both get the picture made first.
const Sprite& Shape(const std::string& name, std::function<Field()> makeField) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return *it->second;
    const Field field = makeField();
    // The field is captured by value, so the drawing callback does not depend on this function's
    // locals.
    auto sprite = std::make_unique<Sprite>(name, Vector2{100, 100}, [field](int width, int height) {
        ShapePainter painter(width, height);
        painter.Fill(field, kWhite);
        return painter.Take();
    });
    return *cache.emplace(name, std::move(sprite)).first->second;
}

// Uses the same map as Shape, so names must differ across both functions.
const Sprite& Fixed(const std::string& name, const std::function<PixelImage()>& make) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return *it->second;
    return *cache.emplace(name, std::make_unique<Sprite>(name, make(), 1.0f)).first->second;
}

// Taking the absolute distance turns the circle's edge into a band: negative within 0.035 of the
// centre line, zero at radius 0.42 and 0.49.
float Ring(Vector2 p) { return std::fabs(Sdf::Circle(p, kCentre, kRingRadius)) - kRingHalfWidth; }

float Line(Vector2 p, Vector2 a, Vector2 b) { return Sdf::Segment(p, a, b, kGlyphHalfWidth); }

// Glyphs in unit coordinates, y down; null for a ring without one.
Field GlyphField(const std::string& glyph) {
    if (glyph == "horizontalLine") return [](Vector2 p) { return Line(p, {0.29f, 0.5f}, {0.71f, 0.5f}); };
    if (glyph == "verticalLine") return [](Vector2 p) { return Line(p, {0.5f, 0.29f}, {0.5f, 0.71f}); };
    if (glyph == "cross")
        return [](Vector2 p) {
            return Sdf::Union(Line(p, {0.29f, 0.5f}, {0.71f, 0.5f}), Line(p, {0.5f, 0.29f}, {0.5f, 0.71f}));
        };
    if (glyph == "burst")
        return [](Vector2 p) {
            float d = Sdf::Circle(p, kCentre, 0.07f);
            for (int k = 0; k < 8; ++k) {
                // The eight rays stand 45 degrees apart; with y down, k = 2 points to the bottom.
                const float a = k * Platform::Mathf::kPi / 4;
                const Vector2 dir{std::cos(a), std::sin(a)};
                d = Sdf::Union(d, Sdf::Segment(p, kCentre + dir * 0.14f, kCentre + dir * 0.27f, 0.04f));
            }
            return d;
        };
    if (glyph == "downArrow")
        return [](Vector2 p) {
            const Vector2 tip{0.5f, 0.71f};
            return Sdf::Union(Line(p, {0.5f, 0.29f}, tip),
                              Sdf::Union(Line(p, {0.33f, 0.54f}, tip), Line(p, {0.67f, 0.54f}, tip)));
        };
    // An empty Field tests false, which is how IsGlyph and ItemIcon tell that there is no drawing.
    return nullptr;
}
}  // namespace

// The empty name and "+1" have no drawing of their own but are valid: ItemIcon gives them the bare
// ring.
bool FieldSprites::IsGlyph(const std::string& glyph) { return glyph.empty() || glyph == "+1" || GlyphField(glyph); }

const Sprite& FieldSprites::Plain() {
    return Fixed("FieldPlain", [] {
        PixelImage image(2, 2);
        image.Fill(kWhite);
        return image;
    });
}

const Sprite& FieldSprites::Glow() {
    return Fixed("FieldGlow", [] {
        constexpr int kHeight = 64;
        PixelImage image(1, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            const float up = 1 - (y + 0.5f) / kHeight;  // 0 at the bottom row
            // The squared falloff gives about a quarter of full alpha at mid height; the bottom
            // row, y = 63, gets 251 of 255.
            const float alpha = (1 - up) * (1 - up);
            image.Set(0, y, {255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255))});
        }
        return image;
    });
}

const Sprite& FieldSprites::Block(float corner, bool outlined) {
    // Corners are keyed in thousandths, so 0.18 becomes 180, and corners that round alike share
    // the first picture made.
    const int key = static_cast<int>(std::lround(corner * 1000));
    const std::string name = std::string(outlined ? "FieldBlockOutline" : "FieldBlock") + std::to_string(key);
    return Shape(name, [corner, outlined]() -> Field {
        // A hair inside the picture, so the soft edge is not cut off.
        constexpr float kHalf = 0.49f;
        if (!outlined) return [corner](Vector2 p) { return Sdf::RoundBox(p, kCentre, {kHalf, kHalf}, corner); };
        constexpr float kHalfWidth = 0.04f;
        return [corner](Vector2 p) {
            // The centre line sits at 0.45 and the band reaches 0.04 to either side, so the outer
            // edge matches the filled block's 0.49. The corner shrinks by the same 0.04 to keep
            // the outer rounding, but not below zero.
            const float inner = kHalf - kHalfWidth;
            return std::fabs(Sdf::RoundBox(p, kCentre, {inner, inner}, std::max(0.0f, corner - kHalfWidth))) - kHalfWidth;
        };
    });
}

const Sprite& FieldSprites::Disc(bool outlined) {
    if (outlined) return Shape("FieldRing", [] { return Field(Ring); });
    return Shape("FieldDisc", [] { return Field([](Vector2 p) { return Sdf::Circle(p, kCentre, 0.49f); }); });
}

const Sprite* FieldSprites::ItemIcon(const std::string& glyph) {
    if (!IsGlyph(glyph)) return nullptr;
    const Field inside = GlyphField(glyph);
    if (!inside) return &Disc(true);
    return &Shape("FieldItem_" + glyph, [inside] { return Field([inside](Vector2 p) { return Sdf::Union(Ring(p), inside(p)); }); });
}

}  // namespace BrickVolley
