// Loading with fallbacks, and saving without ever leaving only a damaged file behind.
#include "data/AbstractDataStorage.h"

#include <chrono>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/device/OpenInFileBrowser.h"

namespace Packs::DataManager {

using BaseDataStorage::DataDict;
using Platform::Log;

std::filesystem::path BackupPathOf(const std::filesystem::path& dataFile) {
    return dataFile.string() + ".bak";
}

namespace {
// A damaged file goes aside under a name of its own, so that nothing overwrites it.
void KeepAside(const std::filesystem::path& file) {
    const auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
    const std::filesystem::path aside = file.string() + ".damaged-" + std::to_string(stamp);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) Log::Error("Cannot move the damaged file " + file.string() + " aside: " + error.message());
    else Log::Warning("Damaged data file kept as " + aside.string());
}
}  // namespace

std::filesystem::path AbstractDataStorage::DataPath() const {
    return Platform::Application::PersistentDataPath() / fileName;
}

DataDict* AbstractDataStorage::CurrentData() {
    if (!_currentData) _currentData = GetDataFromFile(DataPath());
    return _currentData.get();
}

void AbstractDataStorage::LoadData() {
    Log::Info("Call Load Data");
    if (!CurrentData()) Log::Info("Call Loaded Current Data But It null!");
}

void AbstractDataStorage::SaveData(bool forceSave) {
    if (!forceSave && !_dataChanged) return;
    DataDict* data = CurrentData();
    if (!data) return;
    // A failed write keeps the flag, so the next save tries again.
    if (!WriteAllDataToFile(DataPath(), *data)) return;
    _dataChanged = false;
    Log::Info("Saved Data:" + DataPath().string());
}

void AbstractDataStorage::DeleteAllData() {
    Log::Error("Deleted All Data From " + DataPath().string());
    std::error_code ignored;
    std::filesystem::remove(DataPath(), ignored);
    std::filesystem::remove(BackupPathOf(DataPath()), ignored);
}

void AbstractDataStorage::DeleteData(const std::string& key) {
    if (DataDict* data = CurrentData()) data->DeleteData(key);
}

void AbstractDataStorage::SetData(const std::string& key, DataValue value) {
    DataDict* data = CurrentData();
    if (!data) return;
    data->SetData(key, std::move(value));
    _dataChanged = true;
}

void AbstractDataStorage::OpenFolderStoreData() const { Packs::OpenInFileBrowser::Open(DataPath().string()); }

std::unique_ptr<DataDict> AbstractDataStorage::GetDataFromFile(const std::filesystem::path& filePath) {
    for (const std::filesystem::path& candidate : {filePath, BackupPathOf(filePath)}) {
        const std::optional<std::string> bytes = Platform::ReadFile(candidate);
        if (!bytes) continue;
        ReadResult result = ParseDataFile(*bytes);
        if (result.dict) {
            if (candidate != filePath) Log::Warning("Data file unreadable; loaded its backup " + candidate.string());
            Log::Info(LoadedText() + candidate.string());
            return std::move(result.dict);
        }
        if (result.missing) continue;
        Log::Error("Cannot read " + candidate.string() + ": " + result.error);
        if (candidate == filePath) KeepAside(candidate);
    }
    Log::Info(LoadedDefaultText());
    return std::make_unique<DataDict>();
}

bool AbstractDataStorage::WriteAllDataToFile(const std::filesystem::path& filePath, const DataDict& currentData) {
    const std::optional<std::string> bytes = Encode(currentData);
    if (!bytes) return false;
    std::string error;
    // Write the new file beside the old one first; only then does the old one become the backup.
    const std::filesystem::path fresh = filePath.string() + ".new";
    if (!Platform::WriteFileAtomic(fresh, *bytes, &error)) {
        Log::Error("Cannot save " + filePath.string() + ": " + error);
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(filePath, ec)) std::filesystem::rename(filePath, BackupPathOf(filePath), ec);
    std::filesystem::rename(fresh, filePath, ec);
    if (ec) {
        Log::Error("Cannot save " + filePath.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace Packs::DataManager
