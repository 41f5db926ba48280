// Sprites and the per-size cache of shape rasterisations.
#include "platform/render/Sprite.h"

#include <algorithm>

namespace Platform {

namespace {
// Sizes drawn at once are few (a block, a ball, an icon at two scales); more is churn.
constexpr size_t kMaxMadeSizes = 6;
constexpr int kMaxShapePixels = 4096;
}  // namespace

// The size is read before the image is moved because _size is declared before _image. An empty
// picture or one with two differing pixels leaves _solid false.
Sprite::Sprite(std::string name, PixelImage image, float pixelsPerUnit)
    : Asset(std::move(name)),
      _size(static_cast<float>(image.Width()), static_cast<float>(image.Height())),
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      _image(std::move(image)) {
    if (_image.Empty()) return;
    const Color32 first = _image.At(0, 0);
    for (int y = 0; y < _image.Height(); ++y) {
        for (int x = 0; x < _image.Width(); ++x) {
            if (!(_image.At(x, y) == first)) return;
        }
    }
    _solid = true;
    _solidColor = first.ToColor();
}

// Each side is at least 1, so Pixels asks for a picture of one pixel or more.
Sprite::Sprite(std::string name, Vector2 size, Rasterizer rasterizer, float pixelsPerUnit)
    : Asset(std::move(name)),
      _size(std::max(1.0f, size.x), std::max(1.0f, size.y)),
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      _rasterizer(std::move(rasterizer)) {}

// Fixed pictures ignore the requested size. Shapes are looked up by their clamped size, so widths
// 0 and 1 share an entry, and a hit refreshes lastUse.
const PixelImage& Sprite::PixelsFor(int width, int height) const {
    if (!_rasterizer) return _image;
    width = std::clamp(width, 1, kMaxShapePixels);
    height = std::clamp(height, 1, kMaxShapePixels);
    ++_useClock;
    for (Made& made : _made) {
        if (made.width == width && made.height == height) {
            made.lastUse = _useClock;
            return made.image;
        }
    }
    // Makes room by dropping the size used longest ago. Erasing and appending can move the other
    // entries, which ends references returned earlier.
    if (_made.size() >= kMaxMadeSizes) {
        auto oldest = std::min_element(_made.begin(), _made.end(),
                                       [](const Made& a, const Made& b) { return a.lastUse < b.lastUse; });
        _made.erase(oldest);
    }
    _made.push_back({width, height, _rasterizer(width, height), _useClock});
    return _made.back().image;
}

const PixelImage& Sprite::Pixels() const {
    if (!_rasterizer) return _image;
    // Goes through the same cache, so a shape's own size takes up one of the kept places and may
    // push out another.
    return PixelsFor(static_cast<int>(std::lround(_size.x)), static_cast<int>(std::lround(_size.y)));
}

}  // namespace Platform
