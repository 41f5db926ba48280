// brickvolley data nrbf FILE.
#pragma once

#include <iosfwd>
#include <string>

#include "app/ToolCommand.h"

namespace BrickVolley {

// Prints the object graph of an MS-NRBF stream as JSON; 1, with "brickvolley: FILE: reason" on
// err, when the file cannot be read or holds no readable stream.
int RunDataNrbf(const std::string& file, std::ostream& out, std::ostream& err);

void AddDataNrbfCommand(CLI::App& app, ToolAction& chosen);

}  // namespace BrickVolley
