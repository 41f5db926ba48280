// World text drawn centred on its object through the text-line cache.
#include "platform/render/TextMesh.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/FontLibrary.h"

namespace Platform {

// Turns a font height in world units into whole pixels, then draws the line centred on the
// object's screen position. Render gets the size from PixelSize and uses it for both measuring and
// drawing, so the rectangle tested against the viewport matches the drawn text.
int TextMesh::PixelSize(const RenderContext& context) const {
    const float px = _fontSize * std::fabs(GetTransform().LossyScale().y) * context.pixelsPerUnit;
    const int size = static_cast<int>(std::lround(px));
    // Too small a size becomes 0, which makes Render skip the text; too large a size is capped.
    return size >= FontLibrary::kMinPixelSize ? std::min(size, FontLibrary::kMaxPixelSize) : 0;
}

void TextMesh::Render(RenderContext& context) {
    if (_content.empty() || _color.a <= 0 || !context.camera) return;
    const int px = PixelSize(context);
    if (px == 0) return;
    const Vector2Int size = FontLibrary::Measure(_content, px, _bold);
    const Vector2 at = context.WorldToScreen(GetTransform().Position());
    const ScreenRect bounds{at.x - size.x / 2.0f, at.y - size.y / 2.0f, static_cast<float>(size.x),
                            static_cast<float>(size.y)};
    if (!bounds.Overlaps(context.Viewport())) return;
    context.device.DrawTextLine(_content, px, _bold, {bounds.x, bounds.y}, _color);
}

}  // namespace Platform
