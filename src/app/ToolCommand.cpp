// Shared subcommand groups.
#include "app/ToolCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "platform/io/Files.h"

namespace BrickVolley {

CLI::App& SubcommandGroup(CLI::App& app, const std::string& name, const std::string& description) {
    // An empty filter makes CLI11 return every subcommand added so far. The call without an
    // argument returns only those already parsed, so an existing group would be missed while the
    // commands are still being set up.
    for (CLI::App* existing : app.get_subcommands(std::function<bool(CLI::App*)>{})) {
        if (existing->get_name() == name) return *existing;
    }
    CLI::App* group = app.add_subcommand(name, description);
    group->require_subcommand(1);
    return *group;
}

std::optional<std::string> ReadToolInput(const std::string& file, size_t limit, std::ostream& err) {
    Platform::FileRead read = Platform::ReadFileChecked(file, limit);
    if (read.Ok()) return std::move(read.bytes);
    // A missing file gets the bare message; other failures add the reader's reason in brackets.
    err << "brickvolley: " << file << ": cannot be read"
        << (read.status == Platform::FileReadStatus::Missing ? std::string() : " (" + read.error + ")") << "\n";
    return std::nullopt;
}

}  // namespace BrickVolley
