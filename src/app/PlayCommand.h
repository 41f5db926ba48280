// brickvolley play: one headless game played by a bot; brickvolley maps prove: the search bot over every level.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/ToolCommand.h"

namespace BrickVolley {

struct PlayOptions {
    std::string mode = "normal";   // normal, classic or ball100
    int level = 1;                 // 1-based
    std::string bot = "aim";       // aim, random or search
    int maxTurns = 300;            // then the game is "stopped"
    uint64_t seed = 1;
    std::string dataDir;           // a fresh temporary folder when empty
};

// Plays the game; one JSON line per turn and a summary line on out. Exit status.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

void AddPlayCommand(CLI::App& app, ToolAction& chosen);
void AddMapsProveCommand(CLI::App& app, ToolAction& chosen);

}  // namespace BrickVolley
