// A smoothed frames-per-second readout.
#pragma once

#include "platform/core/Component.h"
#include "platform/widgets/Text.h"

namespace Packs::FpsView {

class FPSView : public Platform::Component {
public:
    void Update() override;
    // 1 / the last frame's real duration.
    float CurrentFPS() const;
    float AverageFPS() const { return _averageFPS; }

    Platform::ObjectPtr<Platform::Text> text;  // the label

private:
    float _averageFPS = 60;  // starts at 60 so the first frames do not jump
};

}  // namespace Packs::FpsView
