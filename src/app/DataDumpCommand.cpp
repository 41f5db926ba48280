// Reads a storage's data file, telling the two formats apart by content, and prints its entries.
#include "app/DataDumpCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/DataFileDump.h"
#include "data/AbstractDataStorage.h"
#include "platform/io/Files.h"

namespace BrickVolley {

int RunDataDump(const std::string& file, std::ostream& out, std::ostream& err) {
    // Regular files only, and no bigger than a data file may be: never a pipe or a device.
    const Platform::FileRead read = Platform::ReadFileChecked(file, Packs::DataManager::kMaxDataFileBytes);
    if (!read.Ok()) {
        err << "brickvolley: " << file << ": cannot be read"
            << (read.status == Platform::FileReadStatus::Missing ? std::string() : " (" + read.error + ")") << "\n";
        return 1;
    }
    const std::string* bytes = &read.bytes;
    std::string error;
    const std::optional<nlohmann::json> dump = Packs::DataManager::DumpDataFile(*bytes, error);
    if (!dump) {
        err << "brickvolley: " << file << ": " << error << "\n";
        return 1;
    }
    out << dump->dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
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
