// Clips the drawing and hit testing of everything below an object to its rectangle.
#pragma once

#include "platform/core/Component.h"

namespace Platform {

class RectMask2D : public Component {};

}  // namespace Platform
