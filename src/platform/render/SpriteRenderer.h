// Draws a sprite at its object's world position, tinted, sized in world units.
#pragma once

#include <optional>

#include "platform/core/Object.h"
#include "platform/render/ColorTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace Platform {

class SpriteRenderer : public Renderer, public IColorTarget {
public:
    const Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    // World size before the object's scale: the sprite's own unless set.
    Vector2 Size() const;
    void SetSize(Vector2 size) { _size = size; }
    void ResetSize() { _size.reset(); }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    // A shape is normally made at the size it is shown at. For an effect whose scale changes
    // every frame it is made once at the renderer's own size and stretched instead.
    bool StretchesOnScale() const { return _stretchOnScale; }
    void SetStretchOnScale(bool stretch) { _stretchOnScale = stretch; }

    // The screen rectangle the sprite covers under the context's camera.
    ScreenRect ScreenBounds(const RenderContext& context) const;
    void Render(RenderContext& context) override;

private:
    ObjectPtr<const Sprite> _sprite;  // nothing is drawn without one
    Color _color;                     // multiplies the sprite's pixels
    std::optional<Vector2> _size;     // see Size
    bool _flipX = false;
    bool _flipY = false;
    bool _stretchOnScale = false;     // see SetStretchOnScale
};

}  // namespace Platform
