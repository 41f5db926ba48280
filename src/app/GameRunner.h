// Opens the game: data folder, preferences, engine, the first scene, and the frame loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace BrickVolley {

struct RunOptions {
    std::string scene = "Main";           // --scene
    std::optional<int> level;             // --level
    std::string dataDir;                  // --data-dir; SDL's pref path when empty
    std::optional<uint64_t> seed;         // --seed; the clock when unset
    bool headless = false;                // --headless
    std::optional<int> frames;            // --frames; until quit when unset
    std::string screenshot;               // --screenshot FILE.png
    bool logOff = false;                  // --log-off
    std::string language;                 // --language CODE: stored as the player's choice
    bool verbose = false;                 // --verbose: the whole debug log and the libraries' own lines on stderr
    std::optional<float> adFill;          // --ad-fill: the stand-in ads' fill rate; ads also headless
    std::string popup;                    // --popup NAME: opened once the scene runs
};

// Runs the game; returns the process exit status.
int RunGame(const RunOptions& options);

// The data folder for these options: --data-dir, or the user's pref path.
std::string ResolveDataDir(const std::string& requested);

}  // namespace BrickVolley
