// Placement of a sprite on screen from its transform and the camera.
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace Platform {

// Places a sprite on screen and picks the device call that draws it. Size prefers an explicit
// size, then the sprite's world size, then 1 x 1; ScreenBounds scales that to pixels around the
// pivot, and Render skips what is invisible before choosing between sliced, stretched and plain
// drawing.
Vector2 SpriteRenderer::Size() const {
    if (_size) return *_size;
    const Sprite* sprite = _sprite.Get();
    return sprite ? sprite->WorldSize() : Vector2{1, 1};
}

ScreenRect SpriteRenderer::ScreenBounds(const RenderContext& context) const {
    const Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    const Vector2 size = Size();
    const float w = std::fabs(size.x * scale.x) * context.pixelsPerUnit;
    const float h = std::fabs(size.y * scale.y) * context.pixelsPerUnit;
    const Sprite* sprite = _sprite.Get();
    const Vector2 pivot = sprite ? sprite->Pivot() : Vector2{0.5f, 0.5f};
    const Vector2 at = context.WorldToScreen(transform.Position());
    // The pivot counts from the bottom but screen y runs down: with h = 100 and pivot.y = 0, the
    // top lies 100 pixels above the position.
    return {at.x - w * pivot.x, at.y - h * (1 - pivot.y), w, h};
}

void SpriteRenderer::Render(RenderContext& context) {
    const Sprite* sprite = _sprite.Get();
    if (!sprite || _color.a <= 0 || !context.camera) return;
    const ScreenRect bounds = ScreenBounds(context);
    if (bounds.IsEmpty() || !bounds.Overlaps(context.Viewport())) return;
    const Vector3 scale = GetTransform().LossyScale();
    // ScreenBounds drops the sign of the scale, so mirroring is carried here; a flip and a
    // negative scale cancel out.
    const bool flipX = _flipX != (scale.x < 0);
    const bool flipY = _flipY != (scale.y < 0);
    if (!sprite->Border().IsZero()) {
        context.device.DrawSpriteSliced(*sprite, bounds, _color, context.pixelsPerUnit / sprite->PixelsPerUnit());
        return;
    }
    if (_stretchOnScale && sprite->IsShape()) {
        // Leaves the transform's scale out, so a scale animation reuses one cached picture: a 100
        // pixel shape at scale 1.5 is stretched to 150, not rasterised again.
        const Vector2 rest = Size() * context.pixelsPerUnit;
        const PixelImage& picture = sprite->PixelsFor(static_cast<int>(std::lround(std::fabs(rest.x))),
                                                      static_cast<int>(std::lround(std::fabs(rest.y))));
        context.device.DrawImage(picture, bounds, _color, nullptr, flipX, flipY);
        return;
    }
    context.device.DrawSprite(*sprite, bounds, _color, flipX, flipY);
}

}  // namespace Platform
