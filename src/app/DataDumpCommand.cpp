// Reads a storage's data file, telling the two formats apart by content, and prints its entries.
#include "app/DataDumpCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/DataFileDump.h"
#include "data/AbstractDataStorage.h"
#include "scenes/SavedDataAssets.h"

namespace BrickVolley {

int RunDataDump(const std::string& file, std::ostream& out, std::ostream& err) {
    // No bigger than a data file may be.
    const std::optional<std::string> bytes = ReadToolInput(file, Packs::DataManager::kMaxDataFileBytes, err);
    if (!bytes) return 1;
    std::string error;
    const std::optional<nlohmann::json> dump = Packs::DataManager::DumpDataFile(*bytes, error);
    if (!dump) {
        err << "brickvolley: " << file << ": " << error << "\n";
        return 1;
    }
    out << dump->dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // What shows here is not always what the game takes: its loader has limits of its own.
    RegisterSavedRecordTypes();
    if (const std::string refusal = Packs::DataManager::LoadRefusal(*bytes); !refusal.empty()) {
        err << "brickvolley: " << file << ": the game does not load this file: " << refusal << "\n";
        return 1;
    }
    return 0;
}

void AddDataDumpCommand(CLI::App& app, ToolAction& chosen) {
    auto file = std::make_shared<std::string>();
    CLI::App& data = SubcommandGroup(app, "data", "Look inside data files");
    CLI::App* dump = data.add_subcommand("dump", "A data file (binary or JSON) as one JSON object, key -> value");
    dump->add_option("FILE", *file, "The data file")->required();
    dump->callback([&chosen, file] { chosen = [file] { return RunDataDump(*file, std::cout, std::cerr); }; });
}

}  // namespace BrickVolley
