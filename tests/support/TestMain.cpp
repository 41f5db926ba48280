// Test entry point: headless SDL drivers before anything touches SDL.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/NetworkReachability.h"
#include "platform/render/FontLibrary.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game follows the machine's language until the player picks one; the tests expect the
    // English texts wherever they run (those about the locale set it themselves).
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C.UTF-8", 1);
    // The device counts as offline unless a test says otherwise, whatever network this machine has.
    Platform::NetworkReachability::SetOverride([] { return Platform::Reachability::NotReachable; });
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Fonts stay open for the whole run; closing them lets the leak check see only real leaks.
    Platform::FontLibrary::Shutdown();
    return result;
}
