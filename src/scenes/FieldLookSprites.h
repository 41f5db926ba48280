// The field's own pictures beside the shared procedural ones: plain fills, blocks with a chosen
// corner, outlined blocks, item icons with their glyphs and the danger glow.
#pragma once

#include <string>

#include "platform/render/Sprite.h"

namespace BrickVolley {

class FieldSprites {
public:
    // A white picture stretched to any rectangle: board, lines, beams, the danger tint. A fixed
    // image, so a screen-sized rectangle costs no rasterising.
    static const Platform::Sprite& Plain();
    // White at the bottom, fading to clear at the top.
    static const Platform::Sprite& Glow();
    // A white rounded square (corner as a share of the side), filled or as an outline.
    static const Platform::Sprite& Block(float corner, bool outlined);
    // A white filled disc or ring.
    static const Platform::Sprite& Disc(bool outlined);
    // A white ring with a glyph inside ("" for the ring alone); false for an unknown glyph.
    static const Platform::Sprite* ItemIcon(const std::string& glyph);
    static bool IsGlyph(const std::string& glyph);
};

}  // namespace BrickVolley
