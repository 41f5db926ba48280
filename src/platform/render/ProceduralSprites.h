// The game's drawn pictures: blocks, balls, rings, icons, a gift box, a diamond, a star, a cannon.
#pragma once

#include <memory>
#include <string>

#include "platform/render/PixelImage.h"
#include "platform/render/Sprite.h"

namespace Platform {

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
    LaserHorizontal,
    LaserVertical,
    LaserCross,
};

class ProceduralSprites {
public:
    // The shared sprite of a shape (100 x 100 sprite pixels, one world unit), made on first use
    // and kept for the run.
    static Sprite& Get(ShapeKind kind);
    // A sprite of its own, for a different size in sprite pixels.
    static std::unique_ptr<Sprite> Make(ShapeKind kind, Vector2 size);
    // The shape's pixels at width x height.
    static PixelImage Rasterize(ShapeKind kind, int width, int height);
    static std::string Name(ShapeKind kind);

    // A rounded rectangle of the given corner radius, and its outline of the given thickness when
    // thickness > 0; in pixels, white.
    static PixelImage RoundedRect(int width, int height, float radius, float thickness = 0);
    // The window icon: a block and a ball on the board colour.
    static PixelImage AppIcon(int size);
};

}  // namespace Platform
