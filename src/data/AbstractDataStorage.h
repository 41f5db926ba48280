// A storage asset: one dictionary in memory, read once from its data file and written whole.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/IDataStorage.h"
#include "platform/core/Asset.h"

namespace Packs::DataManager {

// Data files larger than this are refused: the game's own never come near it.
inline constexpr uint64_t kMaxDataFileBytes = uint64_t{16} << 20;

class AbstractDataStorage : public Platform::Asset, public IDataStorage {
public:
    // Writes at once (after any write still running in the background). False when nothing
    // could be written: saving is off for this storage, or the disk refused.
    void SaveData(bool forceSave) override;
    // Encodes now and leaves the disk to the background writer; a failure shows at the next save.
    void SaveDataSoon(bool forceSave) override;
    std::string SaveProblem() override;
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
    // A data file that exists but could not be read is never written over: saving stays off.
    bool SavingOff() const { return !_savingOffReason.empty(); }

    // The whole dictionary as the file would hold it, and back to it: a stretch of play that is
    // taken back (the headless player's trial turns) leaves no value behind. Nothing when there is
    // no dictionary or it cannot be encoded; Restore writes nothing to the disk and is false when
    // the copy does not read.
    std::optional<std::string> Snapshot();
    bool Restore(const std::string& snapshot);
    // While held, saves write nothing: what the dictionary holds then is not the player's. Changes
    // made meanwhile stay marked, for the first save after.
    void HoldSaves(bool held) { _savesHeld = held; }

    std::string fileName;  // inside the persistent data folder

protected:
    // Reads the file's dictionary; nothing (with the reason) when the file is missing or damaged.
    struct ReadResult {
        std::unique_ptr<BaseDataStorage::DataDict> dict;
        bool missing = false;
        std::string error;
        std::vector<std::string> skipped;  // what was left out of dict (a newer version's records, fields)
    };
    virtual ReadResult ParseDataFile(const std::string& bytes) const = 0;
    virtual std::optional<std::string> Encode(const BaseDataStorage::DataDict& currentData) const = 0;

    // The file, else a whole ".new" a killed save left, else the backup, else empty. A damaged
    // file is kept aside; an unreadable one is left where it is and switches saving off. A file
    // with entries this build cannot read (a newer version's records or fields) loads without
    // them, and a copy of it is kept as FILE.newer-SECONDS, since the next save writes only what
    // was read.
    virtual std::unique_ptr<BaseDataStorage::DataDict> GetDataFromFile(const std::filesystem::path& filePath);
    // Atomic: the old file becomes the backup only once the new one is whole on the disk, and
    // only when it is a file that loaded (a damaged or empty one never replaces a good backup).
    virtual bool WriteAllDataToFile(const std::filesystem::path& filePath, const BaseDataStorage::DataDict& currentData);

    // Log texts of the concrete storage.
    virtual std::string LoadedText() const = 0;
    virtual std::string LoadedDefaultText() const = 0;

private:
    // What the background writer reports back to the main thread.
    struct BackgroundResult {
        std::mutex mutex;
        std::string error;  // of the last failed background write; cleared when collected
    };
    // Encoded content, or nothing when saving is off or encoding failed (logged).
    std::optional<std::string> EncodeForSave();
    void CollectBackgroundResult();
    void SwitchSavingOff(const std::string& reason);
    // Says what was skipped and keeps the file's bytes under a name of their own.
    void KeepNewerVersionCopy(const std::filesystem::path& file, const std::vector<std::string>& skipped);

    std::unique_ptr<BaseDataStorage::DataDict> _currentData;  // null until first use
    bool _dataChanged = true;                                  // set by SetData, cleared by a write
    bool _savesHeld = false;           // a stretch of play that will be taken back is running
    bool _fileIsOurs = false;          // the data file loaded or was written: it may become the backup
    std::string _savingOffReason;      // why saving is off; empty while it is on
    std::string _lastProblem;          // the last save's failure, for the player; empty after a good save
    std::shared_ptr<BackgroundResult> _background = std::make_shared<BackgroundResult>();
};

// The backup beside a data file ("save.dat" -> "save.dat.bak").
std::filesystem::path BackupPathOf(const std::filesystem::path& dataFile);
// Where a save writes first ("save.dat" -> "save.dat.new").
std::filesystem::path NewPathOf(const std::filesystem::path& dataFile);

// The save protocol, safe against a kill at any moment: bytes go whole to FILE.new; then, when
// keepBackup, FILE becomes FILE.bak (by a hard link, so FILE never goes missing); then FILE.new
// becomes FILE. A FILE that is a link is written through: the three files are its target's.
// Touches nothing but the three files; false with the reason in error.
bool WriteDataFile(const std::filesystem::path& file, const std::string& bytes, bool keepBackup, std::string& error);

}  // namespace Packs::DataManager
