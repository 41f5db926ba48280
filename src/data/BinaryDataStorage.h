// The storage whose data file is an MS-NRBF stream, as .NET's BinaryFormatter writes it.
#pragma once

#include <string>
#include <vector>

#include "data/AbstractDataStorage.h"

namespace Platform::Nrbf {
class Graph;
}

namespace Packs::DataManager::BaseDataStorage {

class BinaryDataStorage : public AbstractDataStorage {
protected:
    ReadResult ParseDataFile(const std::string& bytes) const override;
    std::optional<std::string> Encode(const DataDict& currentData) const override;
    std::string LoadedText() const override { return "Loaded Data:"; }
    std::string LoadedDefaultText() const override { return "Loaded Default Data!"; }
};

// The dictionary of a binary data file; the reason in error when it cannot be read. An entry
// holding a record of a type this build does not know (a newer version's) is left out and said
// in skipped, one line per entry; without skipped it is an error, so nothing is silently dropped.
// Members of known records that no field reads are said in skipped too (the entry loads).
std::unique_ptr<DataDict> ParseBinaryDataFile(const std::string& bytes, std::string& error,
                                              std::vector<std::string>* skipped = nullptr);
std::optional<std::string> EncodeBinaryDataFile(const DataDict& data, std::string& error);

}  // namespace Packs::DataManager::BaseDataStorage
