// Base of everything a canvas draws (images, texts): colour, hit-test flag, drawing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/ColorTarget.h"

namespace Platform {

class RenderDevice;
struct UiNode;

class Graphic : public Component, public IColorTarget {
public:
    Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    // Whether the event system's hit test can find this graphic (on by default).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    // A multiplier set by controls for their pressed, highlighted and disabled looks.
    Color StateTint() const { return _stateTint; }
    void SetStateTint(Color tint) { _stateTint = tint; }

    // The colour drawn with: colour x state tint, alpha x the groups' alpha.
    Color DrawColor(float groupAlpha) const;
    // Draws into the node's screen rectangle.
    virtual void Draw(RenderDevice& device, const UiNode& node) = 0;
    // Natural size in canvas units for layouts (texts measure themselves, wrapping at
    // availableWidth when it is above 0); negative: none.
    virtual Vector2 PreferredSize(float /*availableWidth*/ = 0) const { return {-1, -1}; }

protected:
    Color _color;                  // white unless set
    Color _stateTint{1, 1, 1, 1};  // see StateTint
    bool _raycastTarget = true;    // see RaycastTarget
};

}  // namespace Platform
