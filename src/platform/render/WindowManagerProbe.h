// Whether a window manager runs that carries out a window's full-screen request.
#pragma once

struct SDL_Window;

namespace Platform {

// On X11, true when the root window names a window manager (_NET_SUPPORTING_WM_CHECK): on a bare
// X server SDL's full screen changes only SDL's idea of the window's size, never the window.
// Other video systems always have one.
bool HasWindowManager(SDL_Window* window);

}  // namespace Platform
