// How tool subcommands (maps, data, play, bench) join the command line.
#pragma once

#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace BrickVolley {

// A subcommand sets this when it is chosen; it runs after parsing and returns the exit status.
using ToolAction = std::function<int()>;

// Each adds its subcommand to app; the chosen one stores its action in chosen.
using AddToolCommand = void (*)(CLI::App& app, ToolAction& chosen);

}  // namespace BrickVolley

namespace BrickVolley {

// The subcommand group of that name, made on first use, so several files can add to it.
CLI::App& SubcommandGroup(CLI::App& app, const std::string& name, const std::string& description);

}  // namespace BrickVolley
