// brickvolley data nrbf: any MS-NRBF stream's object graph as JSON.
#include "app/DataNrbfCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "data/AbstractDataStorage.h"
#include "platform/io/nrbf/GraphJson.h"
#include "platform/io/nrbf/GraphReader.h"

namespace BrickVolley {

// Reads a whole file within the data file size limit, parses it as an NRBF graph and prints that
// as JSON; a failure at either step gives 1 with nothing on `out`. The subcommand only stores this
// call, to be run after the parse.
int RunDataNrbf(const std::string& file, std::ostream& out, std::ostream& err) {
    // No bigger than a data file may be.
    const std::optional<std::string> bytes = ReadToolInput(file, Packs::DataManager::kMaxDataFileBytes, err);
    if (!bytes) return 1;
    std::string error;
    const std::optional<Platform::Nrbf::Graph> graph = Platform::Nrbf::ReadGraph(*bytes, &error);
    if (!graph) {
        err << "brickvolley: " << file << ": " << error << "\n";
        return 1;
    }
    out << Platform::Nrbf::GraphToJson(*graph) << "\n";
    return 0;
}

void AddDataNrbfCommand(CLI::App& app, ToolAction& chosen) {
    // Shared, because the parse fills the string after this function has returned.
    auto file = std::make_shared<std::string>();
    CLI::App& data = SubcommandGroup(app, "data", "Look inside data files");
    CLI::App* nrbf = data.add_subcommand("nrbf", "Any MS-NRBF stream's object graph as JSON");
    nrbf->add_option("FILE", *file, "The stream")->required();
    // The inner lambda copies the pointer, keeping the name alive until the action runs.
    nrbf->callback([&chosen, file] { chosen = [file] { return RunDataNrbf(*file, std::cout, std::cerr); }; });
}

}  // namespace BrickVolley
