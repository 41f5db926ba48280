// Drawing of images: sprites (simple, sliced, filled) and rounded colour panels.
#include "platform/widgets/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderDevice.h"
#include "platform/widgets/UiTree.h"

namespace Platform {

// Draws a UI rectangle as a sprite or a plain rounded panel, whole or in part. Draw chooses the
// path: a radial fill goes to DrawRadial, which builds its own triangles, while a straight fill
// draws the whole image under a clip from FillRect. That way a partial image is cut off rather
// than squeezed.
void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

Vector2 Image::PreferredSize(float) const {
    const Sprite* sprite = _sprite.Get();
    return sprite ? sprite->Size() : Vector2{-1, -1};
}

ScreenRect Image::FitAspect(const ScreenRect& rect, Vector2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.IsEmpty()) return rect;
    // The smaller ratio makes both sides fit: a 100 x 50 sprite in a 200 x 200 rectangle is scaled
    // by 2 to 200 x 100 and centred, 50 from the top.
    const float scale = std::min(rect.width / spriteSize.x, rect.height / spriteSize.y);
    const float w = spriteSize.x * scale;
    const float h = spriteSize.y * scale;
    return {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
}

ScreenRect Image::FillRect(const ScreenRect& rect) const {
    ScreenRect part = rect;
    if (_fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * _fillAmount;
        // The right edge stays put: for x 10, width 200 and amount 0.25, the part is 50 wide and
        // starts at 160.
        if (_fillOrigin == FillOrigin::Right) part.x = rect.Right() - part.width;
    } else {
        part.height = rect.height * _fillAmount;
        // Screen y grows downwards: a fill from the bottom keeps the bottom edge.
        if (_fillOrigin != FillOrigin::Top) part.y = rect.Bottom() - part.height;
    }
    return part;
}

void Image::DrawRadial(RenderDevice& device, const ScreenRect& rect, Color color) const {
    if (_fillAmount <= 0) return;
    const Sprite* sprite = _sprite.Get();
    const int w = std::max(1, static_cast<int>(std::lround(rect.width)));
    const int h = std::max(1, static_cast<int>(std::lround(rect.height)));
    const PixelImage* texture = sprite ? &sprite->PixelsFor(w, h) : nullptr;
    const Vector2 center{rect.x + rect.width / 2, rect.y + rect.height / 2};
    // A fan from the centre, clipped to the rectangle by following its edge.
    const int segments = std::max(8, static_cast<int>(std::ceil(64 * _fillAmount)));
    // With y growing downwards, minus a quarter turn points up and a growing angle runs clockwise
    // on screen.
    const float start = -Mathf::kPi / 2;
    const float sweep = 2 * Mathf::kPi * _fillAmount * (_fillClockwise ? 1.0f : -1.0f);
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    auto vertexAt = [&](Vector2 p) {
        const Vector2 uv{(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height};
        vertices.push_back({p, color, uv});
    };
    vertexAt(center);
    for (int i = 0; i <= segments; ++i) {
        const float angle = start + sweep * static_cast<float>(i) / segments;
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        // Distance from the centre to the rectangle's edge along dir.
        const float tx = dir.x != 0 ? (rect.width / 2) / std::fabs(dir.x) : 1e9f;
        // The nearer of the two edges ends the ray. The huge value stands in for an edge the ray
        // runs parallel to, which avoids dividing by zero.
        const float ty = dir.y != 0 ? (rect.height / 2) / std::fabs(dir.y) : 1e9f;
        vertexAt(center + dir * std::min(tx, ty));
        // Vertex 0 is the centre and edge point i is vertex i + 1, so each triangle joins the
        // centre to the previous and the current edge point.
        if (i > 0) {
            indices.push_back(0);
            indices.push_back(i);
            indices.push_back(i + 1);
        }
    }
    device.DrawGeometry(vertices, indices, texture);
}

void Image::Draw(RenderDevice& device, const UiNode& node) {
    const Color color = DrawColor(node.alpha);
    const Sprite* sprite = _sprite.Get();
    ScreenRect rect = node.screen;
    // Returning here also keeps DrawRadial from dividing by a zero width or height.
    if (rect.IsEmpty()) return;
    if (sprite && _preserveAspect) rect = FitAspect(rect, sprite->Size());
    if (_type == ImageType::Filled && _fillMethod == FillMethod::Radial360) {
        if (color.a > 0) DrawRadial(device, rect, color);
        return;
    }
    const bool partial = _type == ImageType::Filled && _fillAmount < 1;
    if (partial) {
        if (_fillAmount <= 0) return;
        // Each push needs the PopClip at the end, so no return may be added between the two.
        device.PushClip(FillRect(rect));
    }
    const Vector2 ppu = node.PixelsPerUnit();
    if (sprite) {
        if (color.a > 0) {
            if (_type == ImageType::Sliced) device.DrawSpriteSliced(*sprite, rect, color, ppu.y);
            else device.DrawSprite(*sprite, rect, color);
        }
    } else {
        const float radius = _cornerRadius * ppu.y;
        if (color.a > 0) device.FillRoundedRect(rect, radius, color);
        if (_outlineWidth > 0) {
            Color outline = _outlineColor;
            // The outline fades with the groups and the state tint but not with the image's own
            // alpha, so a panel with a fully transparent fill can still show its outline.
            outline.a *= node.alpha * _stateTint.a;
            device.DrawRoundedOutline(rect, radius, _outlineWidth * ppu.y, outline);
        }
    }
    if (partial) device.PopClip();
}

}  // namespace Platform
