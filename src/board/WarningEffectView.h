// The danger overlay: shown while the lowest block is one row or less above the bottom line;
// every frame it gives all its images the current colour, so animating the colour tints it whole.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"

namespace Tolvaris::GameComponents::WarningEffectView {

class WarningEffectView : public Platform::Component {
public:
    void Update() override;
    // Raises actionShow, then shows the overlay's object.
    void Show();
    void Hide();

    std::vector<Platform::ObjectPtr<Platform::SpriteRenderer>> spriteRenderers;  // the overlay's images
    Platform::BoundEvent<> actionShow;  // raised on every Show
    Platform::Color color;              // public so that an animation can drive it
};

}  // namespace Tolvaris::GameComponents::WarningEffectView
