// Colour arithmetic shared by the graphics.
#include "platform/widgets/Graphic.h"

namespace Platform {

Color Graphic::DrawColor(float groupAlpha) const {
    return {_color.r * _stateTint.r, _color.g * _stateTint.g, _color.b * _stateTint.b,
            _color.a * _stateTint.a * groupAlpha};
}

}  // namespace Platform
