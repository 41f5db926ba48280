// The brickvolley command line: options, subcommands and exit statuses (0 ok, 1 errors, 2 usage).
#pragma once

namespace BrickVolley {

int RunCommandLine(int argc, char** argv);

}  // namespace BrickVolley
