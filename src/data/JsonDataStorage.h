// The storage whose data file is UTF-8 JSON that keeps each value's kind.
#pragma once

#include <string>
#include <vector>

#include "data/AbstractDataStorage.h"

namespace Packs::DataManager::BaseDataStorage {

class JsonDataStorage : public AbstractDataStorage {
protected:
    ReadResult ParseDataFile(const std::string& bytes) const override;
    std::optional<std::string> Encode(const DataDict& currentData) const override;
    std::string LoadedText() const override { return "Json Loaded Data:"; }
    std::string LoadedDefaultText() const override { return "Json Loaded Default Data!"; }
};

// The dictionary of a JSON data file; the reason in error when it cannot be read. Entries of a
// record type this build does not know are left out and said in skipped, as for the binary file;
// so are fields of known records that this build does not read.
std::unique_ptr<DataDict> ParseJsonDataFile(const std::string& bytes, std::string& error,
                                            std::vector<std::string>* skipped = nullptr);

}  // namespace Packs::DataManager::BaseDataStorage
