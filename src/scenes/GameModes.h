// The game mode records of assets/config/modes.json, read and checked.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "play/GameModeRecord.h"

namespace BrickVolley {

class GameModes {
public:
    using Record = Tolvaris::GameComponents::MapGenerator::GameModeRecord;
    using Mode = Tolvaris::GameComponents::MapGenerator::GameMode;

    // Nothing, with what is wrong ("modes.json: modes[1].revives is ..."), when the file cannot be
    // read, a record misses a field or holds a bad value, or two records share a mode, name or scene.
    static std::optional<GameModes> Load(const std::filesystem::path& file, std::string& error);

    const std::vector<Record>& All() const { return _records; }
    const Record* Find(Mode mode) const;
    const Record* FindByName(const std::string& name) const;
    // The names, "normal|classic|ball100", for usage texts.
    std::string Names(const char* separator = "|") const;

private:
    std::vector<Record> _records;  // in file order: the order of the menu and of the scenes
};

}  // namespace BrickVolley
