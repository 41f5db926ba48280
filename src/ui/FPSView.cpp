// Exponential smoothing of the frame rate.
#include "ui/FPSView.h"

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace Packs::FpsView {

// Turns the last frame's real duration into a rate, with 1000 standing in for a zero duration, and
// eases the displayed average toward it.
float FPSView::CurrentFPS() const {
    const float frame = Platform::Time::UnscaledDeltaTime();
    return frame > 0 ? 1.0f / frame : 1000.0f;
}

void FPSView::Update() {
    // Closes a tenth of the gap per frame: from 60, a frame at 30 FPS gives 57.
    _averageFPS = Platform::Mathf::Clamp(_averageFPS + (CurrentFPS() - _averageFPS) * 0.1f, 1.0f, 1000.0f);
    if (Platform::Text* label = text.Get()) label->SetContent(std::to_string(Platform::Mathf::RoundToInt(_averageFPS)));
}

}  // namespace Packs::FpsView
