// A horizontal fill growing from the left inside its outer rectangle.
#pragma once

#include "platform/core/Component.h"
#include "platform/widgets/RectTransform.h"

class UIProgressBar : public Platform::Component {
public:
    struct Padding {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
    };

    // outer's width less the side paddings.
    float MaxWidth() const;
    // Stretches the fill over its parent; done by the first SetPercent.
    void Init();
    void SetPercent(float percent);
    // The fill is percent (clamped to 0..1) of MaxWidth wide, inset by the padding.
    void UpdateView();

    Platform::ObjectPtr<Platform::RectTransform> outer;  // the frame
    Platform::ObjectPtr<Platform::RectTransform> inner;  // the fill, a child of outer
    Padding padding;                                     // UI units
    float currentPercent = 0;                            // as last set

private:
    bool _inited = false;  // Init has run
};
