// brickvolley data dump: a data file (binary or JSON) as one JSON object, key -> value.
#pragma once

#include <iosfwd>
#include <string>

#include "app/ToolCommand.h"

namespace BrickVolley {

void AddDataDumpCommand(CLI::App& app, ToolAction& chosen);

// 0 with the object on out; 1 with "brickvolley: FILE: reason" on err, also after the object when
// the game itself would not load the file.
int RunDataDump(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace BrickVolley
