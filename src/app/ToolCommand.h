// How tool subcommands (maps, data, play, bench) join the command line.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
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

// The bytes of a file a tool was given: a regular file of at most limit bytes, never a pipe or a
// device. Otherwise nothing, with "brickvolley: FILE: cannot be read (why)" on err.
std::optional<std::string> ReadToolInput(const std::string& file, size_t limit, std::ostream& err);

}  // namespace BrickVolley
