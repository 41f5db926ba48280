// What every storage offers: load, save, delete, and typed reads and writes of entries.
#pragma once

#include <string>

#include "data/DataDict.h"

namespace Packs::DataManager {

class IDataStorage {
public:
    virtual ~IDataStorage() = default;
    // Writes the file when forced or when something was set since the last write.
    virtual void SaveData(bool forceSave) = 0;
    // The same, but the disk work may happen later, off the main thread.
    virtual void SaveDataSoon(bool forceSave) { SaveData(forceSave); }
    // Why saving does not work (saving switched off, the last write failed); empty while it does.
    virtual std::string SaveProblem() { return {}; }
    virtual void LoadData() = 0;
    virtual void DeleteAllData() = 0;
    virtual void DeleteData(const std::string& key) = 0;
    virtual void SetData(const std::string& key, DataValue value) = 0;
    // The dictionary the typed reads go to; null when it cannot be loaded.
    virtual BaseDataStorage::DataDict* Dict() = 0;

    // Reads one entry, recording the default when absent (see DataDict::GetData). Without a
    // dictionary, the default.
    template <class T>
    T GetData(const std::string& dataKey, T defaultValue) {
        BaseDataStorage::DataDict* dict = Dict();
        return dict ? dict->GetData<T>(dataKey, std::move(defaultValue)) : defaultValue;
    }
    // The same, remembering where the entry was for the next read (see DataDict::Lookup).
    template <class T>
    T GetData(const std::string& dataKey, T defaultValue, BaseDataStorage::DataDict::Lookup& lookup) {
        BaseDataStorage::DataDict* dict = Dict();
        return dict ? dict->GetData<T>(dataKey, std::move(defaultValue), lookup) : defaultValue;
    }
};

}  // namespace Packs::DataManager
