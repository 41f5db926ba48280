// Ends the game after a save when the X server goes away, instead of Xlib's exit without one.
#pragma once

#include <functional>

namespace BrickVolley {

class DisplayLossGuard {
public:
    // With the window open on X11: when the connection to the server breaks, onLost runs (it
    // saves) and the process ends with the status it returns. Nothing happens on other video
    // drivers. The last installed guard is the one called.
    static void Install(std::function<int()> onLost);
};

}  // namespace BrickVolley
