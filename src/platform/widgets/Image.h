// A UI rectangle drawn as a sprite or a plain colour, with rounded corners, an outline and a fill.
#pragma once

#include "platform/core/Object.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Graphic.h"

namespace Platform {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice: the sprite's borders keep their size
    Filled,  // only fillAmount of it, along the fill method
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts: Left/Bottom for the straight fills, Top for the radial one.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
public:
    const Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    // 0..1 of the image shown when Filled.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) { _fillClockwise = on; }
    // Keeps the sprite's shape inside the rectangle instead of stretching it.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

    // Plain-colour images (no sprite): corner radius and outline, in canvas units.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius < 0 ? 0 : radius; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width < 0 ? 0 : width; }
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color) { _outlineColor = color; }

    void Draw(RenderDevice& device, const UiNode& node) override;
    Vector2 PreferredSize(float availableWidth = 0) const override;

    // The screen rectangle the sprite takes inside rect when the aspect is preserved.
    static ScreenRect FitAspect(const ScreenRect& rect, Vector2 spriteSize);

private:
    void DrawRadial(RenderDevice& device, const ScreenRect& rect, Color color) const;
    ScreenRect FillRect(const ScreenRect& rect) const;

    ObjectPtr<const Sprite> _sprite;  // null: a plain colour
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Left;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _cornerRadius = 0;          // canvas units
    float _outlineWidth = 0;          // canvas units
    Color _outlineColor;              // white unless set
};

}  // namespace Platform
