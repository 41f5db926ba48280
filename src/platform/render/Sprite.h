// A picture to draw: a fixed image, or a shape made at the pixel size it is shown at.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/PixelImage.h"

namespace Platform {

// Nine-slice borders in sprite pixels: the corners keep their size, the middle stretches.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite : public Asset {
public:
    // Makes the pixels of a shape at width x height; must be pure (same size, same pixels).
    using Rasterizer = std::function<PixelImage(int width, int height)>;
    static constexpr float kDefaultPixelsPerUnit = 100;

    // A fixed picture (a decoded file, a downloaded image).
    Sprite(std::string name, PixelImage image, float pixelsPerUnit = kDefaultPixelsPerUnit);
    // A shape of the given size in sprite pixels; it is rasterised again for each size it is
    // drawn at, so edges stay crisp at any scale.
    Sprite(std::string name, Vector2 size, Rasterizer rasterizer, float pixelsPerUnit = kDefaultPixelsPerUnit);

    // Size in sprite pixels, and in world units (size / pixels per unit).
    Vector2 Size() const { return _size; }
    Vector2 WorldSize() const { return _size / _pixelsPerUnit; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // The sprite's origin as a fraction of its size; (0.5, 0.5) is the centre.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }
    const SpriteBorder& Border() const { return _border; }
    void SetBorder(const SpriteBorder& border) { _border = border; }
    bool IsShape() const { return static_cast<bool>(_rasterizer); }
    // A fixed picture whose pixels are all one colour: drawn as a filled rectangle.
    bool IsSolid() const { return _solid; }
    Color SolidColor() const { return _solidColor; }

    // The pixels to show at width x height screen pixels: the picture itself, or the shape made
    // at that size (a few sizes are kept). The reference stays valid until the next call.
    const PixelImage& PixelsFor(int width, int height) const;
    // The picture of a fixed sprite, or the shape at its own size.
    const PixelImage& Pixels() const;

private:
    struct Made {
        int width;
        int height;
        PixelImage image;
        uint64_t lastUse;
    };

    Vector2 _size;                   // sprite pixels
    float _pixelsPerUnit;            // sprite pixels per world unit
    Vector2 _pivot{0.5f, 0.5f};      // see Pivot
    SpriteBorder _border;            // see SpriteBorder
    PixelImage _image;               // the fixed picture; empty for shapes
    Rasterizer _rasterizer;          // set for shapes
    bool _solid = false;             // see IsSolid
    Color _solidColor;               // the colour of a solid picture
    mutable std::vector<Made> _made; // shapes rasterised at the sizes drawn lately
    mutable uint64_t _useClock = 0;  // orders _made by last use
};

}  // namespace Platform
