// A storage asset: one dictionary in memory, read once from its data file and written whole.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/IDataStorage.h"
#include "platform/core/Asset.h"

namespace Packs::DataManager {

class AbstractDataStorage : public Platform::Asset, public IDataStorage {
public:
    void SaveData(bool forceSave) override;
    void LoadData() override;
    void DeleteAllData() override;
    void DeleteData(const std::string& key) override;
    void SetData(const std::string& key, DataValue value) override;
    BaseDataStorage::DataDict* Dict() override { return CurrentData(); }

    // The dictionary, read from the file on first use; null only while the file cannot be read.
    BaseDataStorage::DataDict* CurrentData();
    // The data folder joined with fileName.
    std::filesystem::path DataPath() const;
    void OpenFolderStoreData() const;
    bool DataChanged() const { return _dataChanged; }

    std::string fileName;  // inside the persistent data folder

protected:
    // Reads the file's dictionary; nothing (with the reason) when the file is missing or damaged.
    struct ReadResult {
        std::unique_ptr<BaseDataStorage::DataDict> dict;
        bool missing = false;
        std::string error;
    };
    virtual ReadResult ParseDataFile(const std::string& bytes) const = 0;
    virtual std::optional<std::string> Encode(const BaseDataStorage::DataDict& currentData) const = 0;

    // The file, else its backup, else empty; a damaged file is kept aside, never overwritten.
    virtual std::unique_ptr<BaseDataStorage::DataDict> GetDataFromFile(const std::filesystem::path& filePath);
    // Atomic: the old file becomes the backup only once the new one is whole on the disk.
    virtual bool WriteAllDataToFile(const std::filesystem::path& filePath, const BaseDataStorage::DataDict& currentData);

    // Log texts of the concrete storage.
    virtual std::string LoadedText() const = 0;
    virtual std::string LoadedDefaultText() const = 0;

private:
    std::unique_ptr<BaseDataStorage::DataDict> _currentData;  // null until first use
    bool _dataChanged = true;                                  // set by SetData, cleared by a write
};

// The backup beside a data file ("save.dat" -> "save.dat.bak").
std::filesystem::path BackupPathOf(const std::filesystem::path& dataFile);

}  // namespace Packs::DataManager
