// Shared subcommand groups.
#include "app/ToolCommand.h"

#include <CLI/CLI.hpp>

namespace BrickVolley {

// Searches app's direct subcommands by name and returns a match as it stands, so the description
// counts only for the caller that creates the group.
CLI::App& SubcommandGroup(CLI::App& app, const std::string& name, const std::string& description) {
    // An empty filter lists every defined subcommand; the overload without a filter lists only
    // those already parsed.
    for (CLI::App* existing : app.get_subcommands(std::function<bool(CLI::App*)>{})) {
        if (existing->get_name() == name) return *existing;
    }
    CLI::App* group = app.add_subcommand(name, description);
    group->require_subcommand(1);
    return *group;
}

}  // namespace BrickVolley
