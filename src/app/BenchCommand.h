// brickvolley bench.
#pragma once

#include "app/ToolCommand.h"

namespace BrickVolley {

void AddBenchCommand(CLI::App& app, ToolAction& chosen);

}  // namespace BrickVolley
