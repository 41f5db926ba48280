// An RGBA picture in memory: what sprites, text and screenshots are made of.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

// One pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    static Color32 From(Color color);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

class PixelImage {
public:
    PixelImage();
    // Transparent black, width x height; sizes below 0 count as 0.
    PixelImage(int width, int height);
    // A copy is a new picture with its own identity, so caches never confuse the two.
    PixelImage(const PixelImage& other);
    PixelImage& operator=(const PixelImage& other);
    PixelImage(PixelImage&&) noexcept = default;
    PixelImage& operator=(PixelImage&&) noexcept = default;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    // Rows top to bottom, 4 bytes per pixel in R, G, B, A order.
    uint8_t* Data() { return _rgba.data(); }
    const uint8_t* Data() const { return _rgba.data(); }

    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 pixel);
    void Fill(Color32 pixel);

    // Identity for texture caches; call MarkChanged after editing pixels that were already drawn.
    uint64_t Id() const { return _id; }
    void MarkChanged();

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;  // see Data
    uint64_t _id;                // unique per picture and per change
};

}  // namespace Platform
