// Keeps the screen from dimming while a game runs.
#pragma once

namespace Platform {

// No effect without a video subsystem (headless runs, tests).
void KeepScreenAwake(bool awake);

}  // namespace Platform
