// Painting the ball themes with signed distance fields, clipped to the ball.
#include "scenes/BallThemeLook.h"

#include <cmath>
#include <vector>

#include "platform/render/ShapePainter.h"

namespace BrickVolley {

using Platform::Sdf;
using V = Platform::Vector2;

namespace {
// Turns a ball theme into a picture using distance fields, where a negative value means inside the
// shape. Paint lays down the rim of the special ball, the base disc, the pattern and a highlight
// in that order, each over the one before. PatternField knows only a ball of radius 0.5, so Paint
// rescales its points for the smaller special ball and clips the result to the disc. MakeSprite
// hands the painting over as a callback that takes the wanted size.
constexpr V kCenter{0.5f, 0.5f};

struct PatternName {
    const char* name;
    BallPattern pattern;
};
// PatternNamed searches this table, so a new pattern needs an entry here as well as a case in
// PatternField.
constexpr PatternName kPatterns[] = {
    {"solid", BallPattern::Solid},       {"ring", BallPattern::Ring},     {"halves", BallPattern::Halves},
    {"stripe", BallPattern::Stripe},     {"quarters", BallPattern::Quarters}, {"dots", BallPattern::Dots},
    {"star", BallPattern::Star},         {"target", BallPattern::Target}, {"crescent", BallPattern::Crescent},
    {"band", BallPattern::Band},         {"cross", BallPattern::Cross},   {"spark", BallPattern::Spark},
};

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius, which gives
// five tips. The first tip points straight towards smaller y.
std::vector<V> StarPoints(V center, float outer, float inner) {
    std::vector<V> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -Platform::Mathf::kPi / 2 + i * Platform::Mathf::kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(center + V(std::cos(angle), std::sin(angle)) * r);
    }
    return points;
}

// Distance to a circle line, less half the line's width: radius 0.3 with half width 0.07 covers
// 0.23 to 0.37 from the centre.
float Ring(V p, float radius, float halfWidth) { return std::fabs((p - kCenter).Magnitude() - radius) - halfWidth; }

// The pattern's field in the unit ball (centre 0.5, radius 0.5), before clipping.
float PatternField(BallPattern pattern, V p) {
    switch (pattern) {
        case BallPattern::Solid: return 1;  // nothing on it
        case BallPattern::Ring: return Ring(p, 0.3f, 0.07f);
        case BallPattern::Halves: return p.x - 0.5f;
        case BallPattern::Stripe: return std::fabs(p.y - 0.5f) - 0.12f;
        // The product is positive where x and y lie on the same side of the centre, which fills
        // two opposite quarters. Only the sign carries meaning here; the value is not a distance.
        case BallPattern::Quarters: return (p.x - 0.5f) * (p.y - 0.5f) > 0 ? -1.0f : 1.0f;
        case BallPattern::Dots: {
            float d = Sdf::Circle(p, kCenter, 0.1f);
            for (V c : {V{0.25f, 0.3f}, V{0.75f, 0.3f}, V{0.25f, 0.7f}, V{0.75f, 0.7f}}) d = Sdf::Union(d, Sdf::Circle(p, c, 0.08f));
            return d;
        }
        case BallPattern::Star: return Sdf::Polygon(p, StarPoints({0.5f, 0.53f}, 0.34f, 0.15f));
        case BallPattern::Target: return Sdf::Union(Ring(p, 0.32f, 0.06f), Sdf::Circle(p, kCenter, 0.12f));
        case BallPattern::Crescent: return Sdf::Subtract(Sdf::Circle(p, kCenter, 0.5f), Sdf::Circle(p, {0.66f, 0.4f}, 0.42f));
        // The factor is one over the square root of two, which turns the sum into the distance
        // from the diagonal x + y = 1.
        case BallPattern::Band: return std::fabs((p.x - 0.5f) + (p.y - 0.5f)) * 0.7071f - 0.11f;
        case BallPattern::Cross:
            return Sdf::Union(Sdf::RoundBox(p, kCenter, {0.08f, 0.5f}, 0), Sdf::RoundBox(p, kCenter, {0.5f, 0.08f}, 0));
        case BallPattern::Spark: return Sdf::Polygon(p, {{0.5f, 0.12f}, {0.6f, 0.4f}, {0.88f, 0.5f}, {0.6f, 0.6f},
                                                         {0.5f, 0.88f}, {0.4f, 0.6f}, {0.12f, 0.5f}, {0.4f, 0.4f}});
    }
    return 1;
}
}  // namespace

std::optional<BallPattern> BallThemeLook::PatternNamed(const std::string& name) {
    for (const PatternName& p : kPatterns) {
        if (name == p.name) return p.pattern;
    }
    return std::nullopt;
}

Platform::PixelImage BallThemeLook::Paint(int width, int height, bool special) const {
    Platform::ShapePainter paint(width, height);
    // The special ball sits inside its rim, a little smaller.
    const float radius = special ? 0.4f : 0.5f;
    // 1 for the plain ball, 1.25 for the special one of radius 0.4.
    const float scale = 0.5f / radius;
    const BallPattern shown = pattern;
    auto inBall = [radius](V p) { return Sdf::Circle(p, kCenter, radius); };
    // The rim spans 0.43 to 0.5 from the centre, which leaves a gap of 0.03 around the ball.
    if (special) paint.Fill([](V p) { return Ring(p, 0.465f, 0.035f); }, Platform::Color32::From(rim));
    paint.Fill(inBall, Platform::Color32::From(base));
    paint.Fill(
        [inBall, scale, shown](V p) {
            const V unit = kCenter + (p - kCenter) * scale;  // the pattern drawn for a ball of radius 0.5
            // Dividing by the scale brings distances back to picture units: 0.1 in the unit ball
            // is 0.08 on the special one. The intersection is needed because stripes, halves and
            // bands run on past the ball's edge.
            return Sdf::Intersect(inBall(p), PatternField(shown, unit) / scale);
        },
        Platform::Color32::From(detail));
    // A soft highlight keeps every theme round.
    paint.Fill([radius](V p) { return Sdf::Circle(p, kCenter + V{-0.4f, -0.4f} * radius, 0.16f * radius); },
               Platform::Color32{255, 255, 255, 110});
    return paint.Take();
}

std::unique_ptr<Platform::Sprite> BallThemeLook::MakeSprite(const std::string& name, bool special) const {
    // The callback keeps its own copy, so the sprite does not depend on this object staying alive.
    BallThemeLook look = *this;
    return std::make_unique<Platform::Sprite>(name, V{100, 100},
                                              [look, special](int w, int h) { return look.Paint(w, h, special); });
}

}  // namespace BrickVolley
