// Recipes for the drawn pictures, in unit coordinates (0..1, y down) unless sized in pixels.
#include "scenes/ProceduralSprites.h"

#include <cmath>
#include <map>
#include <vector>

#include "platform/render/ShapePainter.h"

namespace BrickVolley {

using Platform::Color;
using Platform::Color32;
using Platform::PixelImage;
using Platform::Sdf;
using Platform::ShapePainter;
using Platform::Sprite;
using Platform::Vector2;
namespace Mathf = Platform::Mathf;

namespace {
using V = Vector2;
// Draws the game's pictures from formulas instead of image files. PaintIcon holds one recipe per
// shape, built from signed distance fields that are negative inside a shape, zero on its edge and
// positive outside. Rasterize turns a recipe into pixels at a requested size, handling the two
// plain block shapes itself. Make wraps that in a sprite that can be drawn at the size it is asked
// for, and Get keeps one shared sprite per kind. AppIcon is painted on its own, outside the list
// of kinds.
constexpr Color32 kWhite{255, 255, 255, 255};

// Expects a share from 0 to 1, as a larger value would not fit the byte. Rounding keeps the
// nearest step: 0.78 gives 198.9 and so 199. The result is fully opaque.
Color32 Grey(float v) {
    const auto c = static_cast<uint8_t>(std::lround(v * 255));
    return {c, c, c, 255};
}

// Goes through the float colour type, which does the parsing, and converts the result to the byte
// colour the painter takes.
Color32 Hex(const char* hex) { return Color32::From(Color::FromHex(hex)); }

// The distance to the circle line, less half the band's width, is negative only within the band.
// Radius 0.43 with half width 0.065 paints from 0.365 to 0.495 from the centre, just inside the
// unit square's 0.5.
float RingField(V p, V center, float radius, float halfWidth) {
    return std::fabs((p - center).Magnitude() - radius) - halfWidth;
}

// Walks once round the centre in ten steps of 36 degrees, switching between the outer and inner
// radius. It starts at -90 degrees, which is straight up because y grows downwards, so the first
// point is the top tip.
std::vector<V> StarPoints(V center, float outer, float inner) {
    std::vector<V> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -Mathf::kPi / 2 + i * Mathf::kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(center + V(std::cos(angle), std::sin(angle)) * r);
    }
    return points;
}

// Shared by the sound-on and sound-off pictures so both show the same speaker. It ends at x =
// 0.52, leaving the right side for the waves or the cross.
float Speaker(V p) {
    return Sdf::Polygon(p, {{0.12f, 0.38f}, {0.3f, 0.38f}, {0.52f, 0.17f}, {0.52f, 0.83f}, {0.3f, 0.62f}, {0.12f, 0.62f}});
}

// Because y points down, growing angles turn clockwise on the screen: 0 is right, 90 is down and
// 270 is up.
float Deg(float degrees) { return degrees * Mathf::kDeg2Rad; }

// Fills land in the order they are written, so later ones cover earlier ones where they overlap.
// Parts of one colour are joined into a single field instead. There is no default branch, so a
// kind added without a case would paint nothing.
void PaintIcon(ShapeKind kind, ShapePainter& paint) {
    switch (kind) {
        case ShapeKind::Ball:
        case ShapeKind::Dot:
            paint.Fill([](V p) { return Sdf::Circle(p, {0.5f, 0.5f}, 0.5f); }, kWhite);
            break;
        case ShapeKind::Ring:
            paint.Fill([](V p) { return RingField(p, {0.5f, 0.5f}, 0.43f, 0.065f); }, kWhite);
            break;
        case ShapeKind::Star:
            // The centre sits a little low because a star reaches further up than down: the tips
            // run from y = 0.03 to about 0.93. Subtracting 0.01 moves the edge outwards by that
            // much, which still fits; centred at 0.5 the top tip would leave the picture.
            paint.Fill([](V p) { return Sdf::Polygon(p, StarPoints({0.5f, 0.53f}, 0.5f, 0.22f)) - 0.01f; }, kWhite);
            break;
        case ShapeKind::Diamond:
            paint.Fill([](V p) { return Sdf::Polygon(p, {{0.3f, 0.18f}, {0.7f, 0.18f}, {0.94f, 0.42f}, {0.06f, 0.42f}}); },
                       kWhite);
            // The lower half is laid down in the darkest grey, then the lighter facets go over it
            // and over the white top. Moving this fill to the end would hide the middle facet.
            paint.Fill([](V p) { return Sdf::Polygon(p, {{0.06f, 0.42f}, {0.94f, 0.42f}, {0.5f, 0.9f}}); }, Grey(0.78f));
            paint.Fill([](V p) { return Sdf::Polygon(p, {{0.32f, 0.42f}, {0.68f, 0.42f}, {0.5f, 0.9f}}); }, Grey(0.9f));
            paint.Fill([](V p) { return Sdf::Polygon(p, {{0.3f, 0.18f}, {0.42f, 0.42f}, {0.2f, 0.42f}}); }, Grey(0.88f));
            paint.Fill([](V p) { return Sdf::Polygon(p, {{0.7f, 0.18f}, {0.8f, 0.42f}, {0.58f, 0.42f}}); }, Grey(0.88f));
            break;
        // The one recipe here with colours of its own; the others use white and greys.
        case ShapeKind::GiftBox: {
            const Color32 box = Hex("#FF5FA2");
            const Color32 boxShade = Hex("#E0488A");
            const Color32 ribbon = Hex("#FFB547");
            paint.Fill([](V p) { return Sdf::RoundBox(p, {0.5f, 0.69f}, {0.36f, 0.23f}, 0.04f); }, boxShade);
            // The lid spans y 0.32 to 0.50 and the box starts at 0.46, so they overlap by 0.04 and
            // leave no gap. The ribbon is filled after both, to run across them.
            paint.Fill([](V p) { return Sdf::RoundBox(p, {0.5f, 0.41f}, {0.43f, 0.09f}, 0.035f); }, box);
            paint.Fill([](V p) { return Sdf::RoundBox(p, {0.5f, 0.64f}, {0.075f, 0.31f}, 0.0f); }, ribbon);
            paint.Fill([](V p) { return RingField(p, {0.37f, 0.21f}, 0.1f, 0.04f); }, ribbon);
            paint.Fill([](V p) { return RingField(p, {0.63f, 0.21f}, 0.1f, 0.04f); }, ribbon);
            paint.Fill([](V p) { return Sdf::Circle(p, {0.5f, 0.3f}, 0.06f); }, ribbon);
            break;
        }
        case ShapeKind::Cannon:
            paint.Fill([](V p) { return Sdf::RoundBox(p, {0.5f, 0.4f}, {0.12f, 0.3f}, 0.07f); }, kWhite);
            // The second field is negative above y = 0.86, so the intersection cuts the circle
            // flat there. The base plate filled next starts at 0.83 and covers the cut.
            paint.Fill([](V p) { return Sdf::Intersect(Sdf::Circle(p, {0.5f, 0.8f}, 0.27f), p.y - 0.86f); }, kWhite);
            paint.Fill([](V p) { return Sdf::RoundBox(p, {0.5f, 0.89f}, {0.38f, 0.06f}, 0.05f); }, Grey(0.82f));
            break;
        case ShapeKind::Pause:
            paint.Fill([](V p) {
                return Sdf::Union(Sdf::RoundBox(p, {0.35f, 0.5f}, {0.09f, 0.3f}, 0.04f),
                                  Sdf::RoundBox(p, {0.65f, 0.5f}, {0.09f, 0.3f}, 0.04f));
            }, kWhite);
            break;
        case ShapeKind::Play:
            // Subtracting 0.04 swells the triangle, so its left side lies at x = 0.26 rather than
            // 0.3. Allow for that when moving the points.
            paint.Fill([](V p) { return Sdf::Polygon(p, {{0.3f, 0.2f}, {0.3f, 0.8f}, {0.82f, 0.5f}}) - 0.04f; }, kWhite);
            break;
        case ShapeKind::Plus:
            paint.Fill([](V p) {
                return Sdf::Union(Sdf::Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.085f),
                                  Sdf::Segment(p, {0.5f, 0.2f}, {0.5f, 0.8f}, 0.085f));
            }, kWhite);
            break;
        case ShapeKind::Minus:
            paint.Fill([](V p) { return Sdf::Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.085f); }, kWhite);
            break;
        case ShapeKind::Close:
            paint.Fill([](V p) {
                return Sdf::Union(Sdf::Segment(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.08f),
                                  Sdf::Segment(p, {0.76f, 0.24f}, {0.24f, 0.76f}, 0.08f));
            }, kWhite);
            break;
        case ShapeKind::Home:
            paint.Fill([](V p) {
                const float roof = Sdf::Polygon(p, {{0.5f, 0.12f}, {0.92f, 0.5f}, {0.08f, 0.5f}}) - 0.02f;
                const float body = Sdf::RoundBox(p, {0.5f, 0.64f}, {0.27f, 0.22f}, 0.04f);
                // The door is cut after roof and body are joined. It reaches down to y = 0.90
                // while the body ends at 0.86, so the opening goes right through the lower edge
                // instead of leaving a thin sill.
                return Sdf::Subtract(Sdf::Union(roof, body), Sdf::RoundBox(p, {0.5f, 0.76f}, {0.08f, 0.14f}, 0.02f));
            }, kWhite);
            break;
        case ShapeKind::Back:
            paint.Fill([](V p) {
                const float shaft = Sdf::Segment(p, {0.24f, 0.5f}, {0.8f, 0.5f}, 0.08f);
                // Both strokes of the head start at the shaft's left end, x = 0.24, so the three
                // parts meet in one point. Move that value in all three together.
                const float head = Sdf::Union(Sdf::Segment(p, {0.24f, 0.5f}, {0.48f, 0.26f}, 0.08f),
                                              Sdf::Segment(p, {0.24f, 0.5f}, {0.48f, 0.74f}, 0.08f));
                return Sdf::Union(shaft, head);
            }, kWhite);
            break;
        case ShapeKind::Restart:
            // The arc sweeps 300 degrees clockwise and ends at 270, the top of the circle, at y =
            // 0.54 - 0.3 = 0.24. The arrow head's tip is at the same height, so changing the
            // radius or centre means moving the triangle too.
            paint.Fill([](V p) { return Sdf::Arc(p, {0.5f, 0.54f}, 0.3f, 0.075f, Deg(-30), Deg(270)); }, kWhite);
            paint.Fill([](V p) { return Sdf::Polygon(p, {{0.46f, 0.08f}, {0.7f, 0.24f}, {0.46f, 0.4f}}); }, kWhite);
            break;
        case ShapeKind::Sound:
            paint.Fill([](V p) {
                // Both waves share a centre and differ only in radius. The outer one reaches x =
                // 0.5 + 0.33 + 0.045 = 0.875.
                const float waves = Sdf::Union(Sdf::Arc(p, {0.5f, 0.5f}, 0.17f, 0.045f, Deg(-50), Deg(50)),
                                               Sdf::Arc(p, {0.5f, 0.5f}, 0.33f, 0.045f, Deg(-50), Deg(50)));
                return Sdf::Union(Speaker(p), waves);
            }, kWhite);
            break;
        case ShapeKind::SoundOff:
            paint.Fill([](V p) {
                // The cross starts at x = 0.64, clear of the speaker's edge at 0.52.
                const float cross = Sdf::Union(Sdf::Segment(p, {0.64f, 0.37f}, {0.88f, 0.63f}, 0.05f),
                                               Sdf::Segment(p, {0.88f, 0.37f}, {0.64f, 0.63f}, 0.05f));
                return Sdf::Union(Speaker(p), cross);
            }, kWhite);
            break;
        case ShapeKind::Music:
            paint.Fill([](V p) {
                const float heads = Sdf::Union(Sdf::Circle(p, {0.3f, 0.76f}, 0.12f), Sdf::Circle(p, {0.72f, 0.68f}, 0.12f));
                const float stems = Sdf::Union(Sdf::Segment(p, {0.405f, 0.76f}, {0.405f, 0.2f}, 0.04f),
                                               Sdf::Segment(p, {0.825f, 0.68f}, {0.825f, 0.12f}, 0.04f));
                // The beam's ends are the stems' outer edges: 0.405 - 0.04 = 0.365 on the left and
                // 0.825 + 0.04 = 0.865 on the right. It covers the tops of both stems.
                const float beam = Sdf::Polygon(p, {{0.365f, 0.16f}, {0.865f, 0.08f}, {0.865f, 0.2f}, {0.365f, 0.28f}});
                return Sdf::Union(Sdf::Union(heads, stems), beam);
            }, kWhite);
            break;
        case ShapeKind::Settings:
            paint.Fill([](V p) {
                float gear = Sdf::Circle(p, {0.5f, 0.5f}, 0.3f);
                // Eight teeth, one every 45 degrees. Each starts on the rim at 0.3 from the
                // centre, so it joins the disc, and its middle line ends at 0.4, which keeps the
                // gear within the picture.
                for (int i = 0; i < 8; ++i) {
                    const float a = i * Mathf::kPi / 4;
                    const V dir(std::cos(a), std::sin(a));
                    gear = Sdf::Union(gear, Sdf::Segment(p, V(0.5f, 0.5f) + dir * 0.3f, V(0.5f, 0.5f) + dir * 0.4f, 0.07f));
                }
                return Sdf::Subtract(gear, Sdf::Circle(p, {0.5f, 0.5f}, 0.12f));
            }, kWhite);
            break;
        case ShapeKind::Lock:
            paint.Fill([](V p) {
                // The upper half circle ends at x = 0.5 - 0.17 = 0.33 and 0.5 + 0.17 = 0.67, where
                // the two straight legs take over. They go down to y = 0.5, past the body's top at
                // 0.46, so no gap shows.
                const float shackle = Sdf::Union(Sdf::Arc(p, {0.5f, 0.38f}, 0.17f, 0.06f, Deg(180), Deg(360)),
                                                 Sdf::Union(Sdf::Segment(p, {0.33f, 0.38f}, {0.33f, 0.5f}, 0.06f),
                                                            Sdf::Segment(p, {0.67f, 0.38f}, {0.67f, 0.5f}, 0.06f)));
                const float body = Sdf::RoundBox(p, {0.5f, 0.68f}, {0.3f, 0.22f}, 0.06f);
                const float hole = Sdf::Union(Sdf::Circle(p, {0.5f, 0.63f}, 0.06f),
                                              Sdf::Segment(p, {0.5f, 0.63f}, {0.5f, 0.76f}, 0.03f));
                // The keyhole is taken from the body alone, before the shackle is added.
                return Sdf::Union(shackle, Sdf::Subtract(body, hole));
            }, kWhite);
            break;
        case ShapeKind::Trophy:
            paint.Fill([](V p) {
                const float cup = Sdf::Polygon(p, {{0.27f, 0.14f}, {0.73f, 0.14f}, {0.69f, 0.42f}, {0.5f, 0.58f}, {0.31f, 0.42f}});
                // Each handle is the outward half of a circle centred on the cup's top corner in
                // x, 0.27 and 0.73, so its ends meet the cup.
                const float handles = Sdf::Union(Sdf::Arc(p, {0.27f, 0.3f}, 0.12f, 0.04f, Deg(90), Deg(270)),
                                                 Sdf::Arc(p, {0.73f, 0.3f}, 0.12f, 0.04f, Deg(-90), Deg(90)));
                const float stem = Sdf::Segment(p, {0.5f, 0.55f}, {0.5f, 0.76f}, 0.05f);
                const float base = Sdf::RoundBox(p, {0.5f, 0.83f}, {0.2f, 0.06f}, 0.03f);
                return Sdf::Union(Sdf::Union(cup, handles), Sdf::Union(stem, base));
            }, kWhite);
            break;
        case ShapeKind::Check:
            paint.Fill([](V p) {
                return Sdf::Union(Sdf::Segment(p, {0.2f, 0.52f}, {0.42f, 0.74f}, 0.08f),
                                  Sdf::Segment(p, {0.42f, 0.74f}, {0.82f, 0.28f}, 0.08f));
            }, kWhite);
            break;
        case ShapeKind::Lightning:
            paint.Fill([](V p) {
                return Sdf::Polygon(p, {{0.6f, 0.06f}, {0.22f, 0.56f}, {0.47f, 0.56f}, {0.4f, 0.94f}, {0.78f, 0.42f}, {0.53f, 0.42f}});
            }, kWhite);
            break;
        case ShapeKind::Clock:
            paint.Fill([](V p) {
                const float face = RingField(p, {0.5f, 0.5f}, 0.37f, 0.06f);
                const float hands = Sdf::Union(Sdf::Segment(p, {0.5f, 0.5f}, {0.5f, 0.28f}, 0.05f),
                                               Sdf::Segment(p, {0.5f, 0.5f}, {0.65f, 0.58f}, 0.05f));
                return Sdf::Union(face, hands);
            }, kWhite);
            break;
        case ShapeKind::Video:
            paint.Fill([](V p) {
                // The body ends at x = 0.7 and the lens point lies at 0.68, so the two overlap
                // slightly and read as one piece.
                return Sdf::Union(Sdf::RoundBox(p, {0.4f, 0.5f}, {0.3f, 0.22f}, 0.06f),
                                  Sdf::Polygon(p, {{0.68f, 0.5f}, {0.92f, 0.3f}, {0.92f, 0.7f}}));
            }, kWhite);
            break;
        case ShapeKind::Leaderboard:
            paint.Fill([](V p) {
                // The three bars stand on one line: centre plus half height is 0.84 for each, as
                // in 0.64 + 0.2, 0.52 + 0.32 and 0.71 + 0.13. When changing a bar's height, move
                // its centre to keep that sum.
                const float a = Sdf::RoundBox(p, {0.22f, 0.64f}, {0.1f, 0.2f}, 0.03f);
                const float b = Sdf::RoundBox(p, {0.5f, 0.52f}, {0.1f, 0.32f}, 0.03f);
                const float c = Sdf::RoundBox(p, {0.78f, 0.71f}, {0.1f, 0.13f}, 0.03f);
                return Sdf::Union(a, Sdf::Union(b, c));
            }, kWhite);
            break;
        case ShapeKind::Share:
            paint.Fill([](V p) {
                const float dots = Sdf::Union(Sdf::Circle(p, {0.72f, 0.24f}, 0.11f),
                                              Sdf::Union(Sdf::Circle(p, {0.28f, 0.5f}, 0.11f), Sdf::Circle(p, {0.72f, 0.76f}, 0.11f)));
                const float links = Sdf::Union(Sdf::Segment(p, {0.28f, 0.5f}, {0.72f, 0.24f}, 0.035f),
                                               Sdf::Segment(p, {0.28f, 0.5f}, {0.72f, 0.76f}, 0.035f));
                return Sdf::Union(dots, links);
            }, kWhite);
            break;
        case ShapeKind::Info:
            paint.Fill([](V p) { return Sdf::Circle(p, {0.5f, 0.5f}, 0.48f); }, kWhite);
            // The cut works on what is already painted, so it has to follow the disc's fill; the
            // letter shows as a hole rather than a second colour.
            paint.Cut([](V p) {
                return Sdf::Union(Sdf::Circle(p, {0.5f, 0.29f}, 0.065f), Sdf::Segment(p, {0.5f, 0.45f}, {0.5f, 0.74f}, 0.06f));
            });
            break;
        case ShapeKind::MoreGames:
            // Three game tiles and a plus for the fourth: the maker's other games.
            paint.Fill([](V p) {
                // Tiles cover 0.12 to 0.46 and 0.54 to 0.88 on each axis, with a gap of 0.08
                // between them. The plus is centred on 0.71, 0.71, the middle of the free place.
                const float tiles = Sdf::Union(Sdf::RoundBox(p, {0.29f, 0.29f}, {0.17f, 0.17f}, 0.05f),
                                               Sdf::Union(Sdf::RoundBox(p, {0.71f, 0.29f}, {0.17f, 0.17f}, 0.05f),
                                                          Sdf::RoundBox(p, {0.29f, 0.71f}, {0.17f, 0.17f}, 0.05f)));
                const float plus = Sdf::Union(Sdf::Segment(p, {0.56f, 0.71f}, {0.86f, 0.71f}, 0.055f),
                                              Sdf::Segment(p, {0.71f, 0.56f}, {0.71f, 0.86f}, 0.055f));
                return Sdf::Union(tiles, plus);
            }, kWhite);
            break;
        case ShapeKind::LaserHorizontal:
        case ShapeKind::LaserVertical:
        case ShapeKind::LaserCross: {
            // Each flag excludes only the opposite single direction, so the cross kind gets both
            // bars without a test of its own.
            const bool horizontal = kind != ShapeKind::LaserVertical;
            const bool vertical = kind != ShapeKind::LaserHorizontal;
            paint.Fill([=](V p) {
                // The ring gives the distance a starting value and the bars are joined to it. Its
                // inner edge is 0.375 from the centre, while the bars' middle lines stop at 0.26,
                // so they don't touch it.
                float d = RingField(p, {0.5f, 0.5f}, 0.43f, 0.055f);
                if (horizontal) d = Sdf::Union(d, Sdf::Segment(p, {0.24f, 0.5f}, {0.76f, 0.5f}, 0.065f));
                if (vertical) d = Sdf::Union(d, Sdf::Segment(p, {0.5f, 0.24f}, {0.5f, 0.76f}, 0.065f));
                return d;
            }, kWhite);
            break;
        }
        // Nothing to paint: Rasterize returns for these two before it gets here. They are listed
        // so that the switch names every kind it knows.
        case ShapeKind::Square:
        case ShapeKind::RoundedBlock:
            break;
    }
}
}  // namespace

PixelImage ProceduralSprites::Rasterize(ShapeKind kind, int width, int height) {
    if (kind == ShapeKind::Square) {
        PixelImage image(width, height);
        image.Fill(kWhite);
        return image;
    }
    // The corner radius follows the shorter side, so corners stay round on a long block: 100 by 50
    // pixels gives a radius of 10. This shape is sized in pixels, unlike the unit recipes.
    if (kind == ShapeKind::RoundedBlock) return ShapePainter::RoundedRect(width, height, 0.2f * std::min(width, height));
    ShapePainter paint(width, height);
    PaintIcon(kind, paint);
    return paint.Take();
}

// The sprite receives a function rather than finished pixels, so the size in pixels is decided by
// whoever calls it. The kind is captured by value because the function can outlive this call. The
// caller owns the sprite.
std::unique_ptr<Sprite> ProceduralSprites::Make(ShapeKind kind, Vector2 size) {
    return std::make_unique<Sprite>(Name(kind), size, [kind](int w, int h) { return Rasterize(kind, w, h); });
}

// The first request for a kind creates an empty slot and fills it; later requests return the same
// sprite. Entries are never removed, so the reference stays good while the program runs. All users
// share that one object, so a change to it shows everywhere, and with no lock on the map, calls
// belong on one thread.
Sprite& ProceduralSprites::Get(ShapeKind kind) {
    static std::map<ShapeKind, std::unique_ptr<Sprite>> shared;
    auto& slot = shared[kind];
    if (!slot) slot = Make(kind, {100, 100});
    return *slot;
}

// The enum's value is the position in the list, so the names must keep the order of ShapeKind: 0
// gives Square, 2 gives Ball. A kind past the end gets the general name instead of reading outside
// the array.
std::string ProceduralSprites::Name(ShapeKind kind) {
    static const char* const kNames[] = {
        "Square", "RoundedBlock", "Ball", "Dot", "Ring", "Star", "Diamond", "GiftBox", "Cannon", "Pause", "Play",
        "Plus", "Minus", "Close", "Home", "Back", "Restart", "Sound", "SoundOff", "Music", "Settings", "Lock",
        "Trophy", "Check", "Lightning", "Clock", "Video", "Leaderboard", "Share", "Info", "MoreGames", "LaserHorizontal",
        "LaserVertical", "LaserCross"};
    const auto index = static_cast<size_t>(kind);
    return index < std::size(kNames) ? kNames[index] : "Shape";
}

PixelImage ProceduralSprites::AppIcon(int size) {
    ShapePainter paint(size, size);
    // The background goes first, as the tiles and the ball are painted over it. Its box fills the
    // whole square with a corner radius of 0.2, or 20 pixels at size 100; the corners outside the
    // curve are left unpainted.
    paint.Fill([](V p) { return Sdf::RoundBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.2f); }, Hex("#161A2B"));
    paint.Fill([](V p) { return Sdf::RoundBox(p, {0.36f, 0.36f}, {0.2f, 0.2f}, 0.06f); }, Hex("#4CC2FF"));
    paint.Fill([](V p) { return Sdf::RoundBox(p, {0.7f, 0.3f}, {0.12f, 0.12f}, 0.04f); }, Hex("#FFB547"));
    paint.Fill([](V p) { return Sdf::Circle(p, {0.66f, 0.72f}, 0.12f); }, kWhite);
    return paint.Take();
}

}  // namespace BrickVolley
