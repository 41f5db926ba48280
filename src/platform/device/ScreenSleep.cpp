// The screen saver switch through SDL.
#include "platform/device/ScreenSleep.h"

#include <SDL.h>

namespace Platform {

void KeepScreenAwake(bool awake) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

}  // namespace Platform
