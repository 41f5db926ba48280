// Screen facts: size in pixels and the safe area free of notches and rounded corners.
#pragma once

#include "platform/core/Event.h"

namespace Platform {

struct PixelRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const PixelRect&) const = default;
};

class Screen {
public:
    static int Width();
    static int Height();
    // On a desktop the safe area is the whole window unless set otherwise (tests, phone layouts).
    static PixelRect SafeArea();
    // Set by the window layer when the drawable size changes.
    static void SetSize(int width, int height);
    static void SetSafeArea(const PixelRect& area);
    static void ResetSafeArea();
    static Event<>& OnSizeChanged();

    // Full screen on or off; the window follows the request (F11 flips it).
    static bool FullScreen();
    static void SetFullScreen(bool on);
    // Drawable pixels per window point (2 on a doubled high-DPI screen); set by the window layer.
    static float PixelRatio();
    static void SetPixelRatio(float ratio);
    // Keeps the display from dimming or sleeping while the game runs.
    static bool NeverSleep();
    static void SetNeverSleep(bool on);
};

}  // namespace Platform
