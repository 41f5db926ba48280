// The game's drawn pictures: blocks, balls, rings, icons, a gift box, a diamond, a star, a cannon.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Sprite.h"

namespace BrickVolley {

// Most shapes are white so that a renderer's colour tints them; the gift box keeps its colours.
enum class ShapeKind {
    Square,
    RoundedBlock,
    Ball,
    Dot,
    Ring,
    Star,
    Diamond,
    GiftBox,
    Cannon,
    Pause,
    Play,
    Plus,
    Minus,
    Close,
    Home,
    Back,
    Restart,
    Sound,
    SoundOff,
    Music,
    Settings,
    Lock,
    Trophy,
    Check,
    Lightning,
    Clock,
    Video,
    Leaderboard,
    Share,
    Info,
    MoreGames,
    LaserHorizontal,
    LaserVertical,
    LaserCross,
};

class ProceduralSprites {
public:
    // The shared sprite of a shape (100 x 100 sprite pixels, one world unit), made on first use
    // and kept for the run.
    static Platform::Sprite& Get(ShapeKind kind);
    // A sprite of its own, for a different size in sprite pixels.
    static std::unique_ptr<Platform::Sprite> Make(ShapeKind kind, Platform::Vector2 size);
    // The shape's pixels at width x height.
    static Platform::PixelImage Rasterize(ShapeKind kind, int width, int height);
    static std::string Name(ShapeKind kind);

    // The window icon: a block and a ball on the board colour.
    static Platform::PixelImage AppIcon(int size);
};

}  // namespace BrickVolley
