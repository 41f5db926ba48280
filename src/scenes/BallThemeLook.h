// The drawn pictures of the ball themes: a pattern in two colours on a round ball, and the same
// ball with a bright rim for the special ball state.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace BrickVolley {

enum class BallPattern { Solid, Ring, Halves, Stripe, Quarters, Dots, Star, Target, Crescent, Band, Cross, Spark };

struct BallThemeLook {
    BallPattern pattern = BallPattern::Solid;
    Platform::Color base;    // the ball
    Platform::Color detail;  // the pattern on it
    Platform::Color rim;     // the special picture's rim

    // "solid", "ring" and so on; nothing for an unknown name.
    static std::optional<BallPattern> PatternNamed(const std::string& name);
    // A shape sprite of 100 x 100 sprite pixels (one world unit), crisp at any size.
    std::unique_ptr<Platform::Sprite> MakeSprite(const std::string& name, bool special) const;
    Platform::PixelImage Paint(int width, int height, bool special) const;
};

}  // namespace BrickVolley
