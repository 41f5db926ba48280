// Sizes its object to what it needs: a layout group's or a text's preferred size.
#pragma once

#include "platform/core/Component.h"

namespace Platform {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode HorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode mode) { _horizontal = mode; }
    FitMode VerticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode mode) { _vertical = mode; }
    // Applies the fit now; the UI layout phase calls it before the object's group arranges.
    void Fit();

private:
    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

}  // namespace Platform
