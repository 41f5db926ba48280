// brickvolley maps curve: every level played by each bot over several seeds, the difficulty curve.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/ToolCommand.h"

namespace BrickVolley {

struct CurveOptions {
    std::string mode = "normal";  // normal: the levels; classic: the endless mode
    std::vector<std::string> bots = {"random", "aim", "search"};
    int seeds = 4;       // games per level and bot (endless: games per bot)
    int maxTurns = 60;   // a game still running then counts as not won (endless: as lasting that long)
    int jobs = 0;        // games at once; the machine's cores when 0
    int first = 1;       // levels first..last
    int last = 0;        // every level when 0
};

// One line per level with each bot's win rate and mean turns, then one line per ten levels; for
// the endless mode, one line per bot with the median number of turns its games lasted.
int RunMapsCurve(const CurveOptions& options, std::ostream& out, std::ostream& err);

// The endless mode's defaults when --seeds and --max-turns are not given (and the bots random
// and aim when --bots is not).
inline constexpr int kEndlessCurveSeeds = 20;
inline constexpr int kEndlessCurveMaxTurns = 300;

void AddMapsCurveCommand(CLI::App& app, ToolAction& chosen);

}  // namespace BrickVolley
