// Something with a colour that animations can drive (sprites, texts, images).
#pragma once

#include "platform/core/Math.h"

namespace Platform {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace Platform
