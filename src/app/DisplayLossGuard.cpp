// Xlib's I/O error handler, reached through the libX11 SDL has already loaded (no link to it).
#include "app/DisplayLossGuard.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace BrickVolley {

namespace {
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

std::function<int()>& OnLost() {
    static std::function<int()> onLost;
    return onLost;
}

int HandleLostDisplay(void* /*display*/) {
    static bool handling = false;
    // Xlib must not be called again from here, and a second loss while saving changes nothing.
    if (handling) std::_Exit(1);
    handling = true;
    std::fprintf(stderr, "brickvolley: the display went away; the game saves and ends\n");
    const int status = OnLost() ? OnLost()() : 1;
    // _Exit, not exit: what runs at exit would talk to the lost server again.
    std::fflush(nullptr);
    std::_Exit(status);
}
}  // namespace

void DisplayLossGuard::Install(std::function<int()> onLost) {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;  // not on X11
    const auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    if (set) {
        OnLost() = std::move(onLost);
        set(HandleLostDisplay);
    }
    dlclose(x11);  // SDL keeps its own reference
}

}  // namespace BrickVolley
