// Where no display can be opened: a headless demo game by the bot, its summary, its last frame.
#pragma once

#include "app/GameRunner.h"

namespace BrickVolley {

// Plays the player's next level headless without touching the player's saved data; prints the
// summary and the path of the last frame (a PNG in the data folder). Returns the exit status.
int RunDemo(const RunOptions& options);

}  // namespace BrickVolley
