// Pixel storage and identity of in-memory pictures.
#include "platform/render/PixelImage.h"

#include <algorithm>
#include <atomic>

namespace Platform {

namespace {
// Stores pictures as rows of RGBA bytes and gives each a number to tell it from others. New and
// copied pictures take a fresh number from one atomic counter. Set and Fill keep the old one, so
// call MarkChanged after editing if the picture may already be known by its number.
uint64_t NextImageId() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Rounds to the nearest step, so 0.5 becomes 128; values outside 0 to 1 are clamped first.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Color32 Color32::From(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

PixelImage::PixelImage() : _id(NextImageId()) {}

// Negative sizes become 0, giving an empty picture; new pixels are transparent black.
PixelImage::PixelImage(int width, int height)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _rgba(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0),
      _id(NextImageId()) {}

PixelImage::PixelImage(const PixelImage& other)
    : _width(other._width), _height(other._height), _rgba(other._rgba), _id(NextImageId()) {}

PixelImage& PixelImage::operator=(const PixelImage& other) {
    // Self-assignment changes no pixels, so the number stays.
    if (this == &other) return *this;
    _width = other._width;
    _height = other._height;
    _rgba = other._rgba;
    _id = NextImageId();
    return *this;
}

Color32 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // Four bytes per pixel, row after row: in a picture 4 wide, (1, 2) starts at byte 36.
    const uint8_t* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelImage::Set(int x, int y, Color32 pixel) {
    // Writes outside the picture are ignored, so callers may draw across its edges.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

void PixelImage::Fill(Color32 pixel) {
    for (size_t i = 0; i < _rgba.size(); i += 4) {
        _rgba[i] = pixel.r;
        _rgba[i + 1] = pixel.g;
        _rgba[i + 2] = pixel.b;
        _rgba[i + 3] = pixel.a;
    }
}

void PixelImage::MarkChanged() { _id = NextImageId(); }

}  // namespace Platform
