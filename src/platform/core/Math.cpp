// Interpolation and colour parsing.
#include "platform/core/Math.h"

#include <cfenv>
#include <cstdlib>
#include <cstring>

namespace Platform {

// Blends vectors and colours with t held to 0..1, reads hex colours, and steps a number towards a
// target.
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return {};
    const size_t len = std::strlen(hex + 1);
    if (len != 6 && len != 8) return {};
    // Checked by hand because strtoul would also accept a sign, leading spaces or an 0x prefix.
    for (size_t i = 1; i <= len; ++i) {
        const char c = hex[i];
        const bool isHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!isHex) return {};
    }
    const unsigned long value = std::strtoul(hex + 1, nullptr, 16);
    // Six digits gain an opaque alpha byte: "#FF8000" becomes 0xFF8000FF, giving red 1, green
    // 128/255, blue 0, alpha 1.
    const unsigned long rgba = len == 6 ? (value << 8) | 0xFF : value;
    return {((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
            (rgba & 0xFF) / 255.0f};
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Lands exactly on the target instead of overshooting: from 0 to 10 by 3 gives 3, 6, 9, 10.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace Platform
