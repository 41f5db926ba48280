// Loading with fallbacks, and saving without ever leaving only a damaged file behind.
#include "data/AbstractDataStorage.h"

#include <unistd.h>

#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/OpenInFileBrowser.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/io/Files.h"

namespace Packs::DataManager {

using BaseDataStorage::DataDict;
using Platform::Log;

// Holds one dictionary in memory and moves it to and from its data file, which has ".new" and
// ".bak" companions beside it. The dictionary is read on first need and written either at once by
// SaveData or through the background writer by SaveDataSoon; both end in WriteDataFile.
// _dataChanged tells whether an unforced save has work to do, and _fileIsOurs whether the file in
// place may become the backup. Saving is switched off when a further save could destroy data that
// could not be read or set aside. A background write hands its error back through a shared, locked
// result that later calls collect.
std::filesystem::path BackupPathOf(const std::filesystem::path& dataFile) { return dataFile.string() + ".bak"; }
std::filesystem::path NewPathOf(const std::filesystem::path& dataFile) { return dataFile.string() + ".new"; }

namespace {
// A passing name for the second link to the data file, which is then renamed over the backup. link
// cannot replace an existing name, but rename can.
std::filesystem::path BackupLinkPathOf(const std::filesystem::path& dataFile) { return dataFile.string() + ".bak.link"; }
}  // namespace

// The order keeps a complete copy on disk at each step: the new bytes are finished in ".new", then
// the old file becomes the backup, then ".new" takes the file's name. A failure in the later steps
// leaves ".new" behind, where the next load can find it. Without keepBackup an existing backup is
// left alone.
bool WriteDataFile(const std::filesystem::path& requested, const std::string& bytes, bool keepBackup, std::string& error) {
    // A data file that is a link is written through, with its companions beside the target.
    std::string why;
    const std::optional<std::filesystem::path> target = Platform::WriteTargetOf(requested, &why);
    if (!target) {
        error = requested.string() + " is " + why;
        return false;
    }
    const std::filesystem::path& file = *target;
    const std::filesystem::path fresh = NewPathOf(file);
    if (!Platform::WriteFileAtomic(fresh, bytes, &error)) return false;
    std::error_code ec;
    if (keepBackup && std::filesystem::exists(file, ec)) {
        const std::filesystem::path backup = BackupPathOf(file);
        // A leftover of this name would make link fail, so it is removed first.
        const std::filesystem::path linking = BackupLinkPathOf(file);
        ::unlink(linking.c_str());
        // The hard link gives the current bytes a second name, so the data file never disappears
        // while the backup is replaced.
        if (::link(file.c_str(), linking.c_str()) == 0) {
            std::filesystem::rename(linking, backup, ec);
        } else {
            // No hard links here: the file moves to the backup, and .new alone holds the save
            // until the rename below.
            std::filesystem::rename(file, backup, ec);
        }
        if (ec) {
            error = "cannot keep the backup " + backup.string() + ": " + ec.message();
            return false;
        }
    }
    std::filesystem::rename(fresh, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    // The renames are changes to the folder, so it is synced for them to survive a power loss. A
    // bare file name has no parent path, and "." stands for it.
    Platform::SyncFolder(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    return true;
}

std::filesystem::path AbstractDataStorage::DataPath() const {
    return Platform::Application::PersistentDataPath() / fileName;
}

// The first call reads the file and so may also switch saving off; later calls give the dictionary
// already held. Restore replaces that dictionary, so a pointer from here must not be kept across
// it.
DataDict* AbstractDataStorage::CurrentData() {
    if (!_currentData) _currentData = GetDataFromFile(DataPath());
    return _currentData.get();
}

void AbstractDataStorage::LoadData() {
    Log::Info("Call Load Data");
    if (!CurrentData()) Log::Info("Call Loaded Current Data But It null!");
}

void AbstractDataStorage::SwitchSavingOff(const std::string& reason) {
    _savingOffReason = reason;
    _lastProblem = reason;
    Log::Error(reason);
}

// Gives nothing when saving is off, there is no data, or the encoding fails. Only the last sets
// _lastProblem here, as SwitchSavingOff has already stored its own reason.
std::optional<std::string> AbstractDataStorage::EncodeForSave() {
    if (SavingOff()) {
        Log::Error("Not saved: " + _savingOffReason);
        return std::nullopt;
    }
    const DataDict* data = CurrentData();
    if (!data) return std::nullopt;
    std::optional<std::string> bytes = Encode(*data);
    if (!bytes) _lastProblem = "Cannot encode the data for " + DataPath().string();
    return bytes;
}

void AbstractDataStorage::CollectBackgroundResult() {
    std::string error;
    {
        std::lock_guard lock(_background->mutex);
        // Swapping takes the error out under the lock, so one failure is reported once, and the
        // logging below runs without holding up the writer.
        error.swap(_background->error);
    }
    if (error.empty()) return;
    Log::Error("Cannot save " + DataPath().string() + ": " + error);
    _lastProblem = "Cannot save " + DataPath().string() + ": " + error;
    _dataChanged = true;  // so that the next save tries again
}

void AbstractDataStorage::SaveData(bool forceSave) {
    // A write still running must not land after this one.
    Platform::BackgroundWriter::Flush();
    // Must come before the test below: a failed background write sets _dataChanged again, so even
    // an unforced call retries it.
    CollectBackgroundResult();
    if (_savesHeld || (!forceSave && !_dataChanged)) return;
    // A first load here can switch saving off, which WriteAllDataToFile then respects.
    if (!CurrentData()) return;
    // A failed write keeps the flag, so the next save tries again.
    if (!WriteAllDataToFile(DataPath(), *CurrentData())) return;
    _dataChanged = false;
    Log::Info("Saved Data:" + DataPath().string());
}

void AbstractDataStorage::SaveDataSoon(bool forceSave) {
    CollectBackgroundResult();
    if (_savesHeld || (!forceSave && !_dataChanged)) return;
    // Encoding happens on the calling thread, so the posted job owns its bytes and never touches
    // the dictionary, which may change meanwhile.
    const std::optional<std::string> bytes = EncodeForSave();
    if (!bytes) return;
    const std::filesystem::path file = DataPath();
    // Read before the flag is set below: the job needs to know whether the file from before this
    // save is worth a backup.
    const bool keepBackup = _fileIsOurs;
    // The job shares ownership of the result, so it can still store an error if this storage is
    // gone by then.
    std::shared_ptr<BackgroundResult> result = _background;
    Platform::BackgroundWriter::Post(file.string(), [file, content = *bytes, keepBackup, result] {
        std::string error;
        if (WriteDataFile(file, content, keepBackup, error)) return;
        std::lock_guard lock(result->mutex);
        result->error = error;
    });
    _fileIsOurs = true;
    // Assumes that the posted write will succeed. If it fails, CollectBackgroundResult sets the
    // flag and the problem again.
    _dataChanged = false;
    _lastProblem.clear();
    Log::Info("Saved Data:" + file.string());
}

// Uses the same encoding as the file and includes changes not yet saved.
std::optional<std::string> AbstractDataStorage::Snapshot() {
    const DataDict* data = CurrentData();
    return data ? Encode(*data) : std::nullopt;
}

// Parses before replacing anything, so a bad snapshot leaves the current data untouched. The
// restored data counts as changed, and the next save writes it.
bool AbstractDataStorage::Restore(const std::string& snapshot) {
    ReadResult read = ParseDataFile(snapshot);
    if (!read.dict) return false;
    _currentData = std::move(read.dict);
    _dataChanged = true;
    return true;
}

// Shows a background failure only once that write has ended; it does not wait for one still
// running.
std::string AbstractDataStorage::SaveProblem() {
    CollectBackgroundResult();
    return _lastProblem;
}

void AbstractDataStorage::DeleteAllData() {
    Log::Error("Deleted All Data From " + DataPath().string());
    // A write still queued would otherwise bring the files back after the removal.
    Platform::BackgroundWriter::Flush();
    const std::filesystem::path file = Platform::WriteTargetOf(DataPath()).value_or(DataPath());
    std::error_code ignored;
    if (file == DataPath()) {
        std::filesystem::remove(file, ignored);
    } else if (const std::optional<std::string> empty = Encode(DataDict())) {
        // Behind a link the target is emptied, not removed: a link to a missing file stops saving.
        Platform::WriteFileAtomic(file, *empty);
    }
    // The companions must go too, because a load falls back to them and would bring the deleted
    // data back.
    std::filesystem::remove(BackupPathOf(file), ignored);
    std::filesystem::remove(NewPathOf(file), ignored);
    _fileIsOurs = false;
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

// Runs while the file still holds the skipped entries. The next save encodes only what was loaded,
// so the copy is then the one place where they remain.
void AbstractDataStorage::KeepNewerVersionCopy(const std::filesystem::path& file, const std::vector<std::string>& skipped) {
    for (const std::string& entry : skipped)
        Log::Error("Skipped " + entry + " in " + file.string() + " (written by a newer version?); the rest loads");
    std::string error;
    if (const auto copy = Platform::CopyAside(file, "newer", &error)) {
        Log::Error("The whole file is kept as " + copy->string() + "; saves from now on leave out what was skipped");
        return;
    }
    // Without the copy, a save would be the end of what this build cannot read.
    SwitchSavingOff("Cannot keep a copy of " + file.string() + " (" + error +
                    "), which holds entries this version cannot read; saving is off until the game starts again");
}

// Tries the data file, then ".new", then ".bak", and takes the first that parses. If a save was
// cut off after the old file had moved to the backup, the main file is missing and the complete
// ".new" is loaded. With no usable file the result is an empty dictionary, not null.
std::unique_ptr<DataDict> AbstractDataStorage::GetDataFromFile(const std::filesystem::path& requested) {
    // A link is read through, and its saves' companions live beside its target. A link whose
    // target is missing reads as unreadable below, which switches saving off.
    const std::filesystem::path filePath = Platform::WriteTargetOf(requested).value_or(requested);
    // What killed saves leave behind: temporary files and a half-made backup link.
    const int removed = Platform::RemoveTemporaryFilesOf(filePath) + Platform::RemoveTemporaryFilesOf(NewPathOf(filePath));
    if (removed > 0) Log::Info("Removed " + std::to_string(removed) + " unfinished save(s) of " + filePath.string());
    std::error_code ignored;
    std::filesystem::remove(BackupLinkPathOf(filePath), ignored);
    _fileIsOurs = false;
    for (const std::filesystem::path& candidate : {filePath, NewPathOf(filePath), BackupPathOf(filePath)}) {
        const bool isMain = candidate == filePath;
        const Platform::FileRead read = Platform::ReadFileChecked(candidate, kMaxDataFileBytes);
        if (read.status == Platform::FileReadStatus::Missing) continue;
        if (read.status == Platform::FileReadStatus::Unreadable) {
            // Taking it for absent would let the next saves replace the player's progress.
            if (isMain)
                SwitchSavingOff("Cannot read " + candidate.string() + " (" + read.error +
                                "); it is kept as it is, and saving is off until the game starts again");
            else Log::Error("Cannot read " + candidate.string() + ": " + read.error);
            // The search goes on, so the game can still start from a companion, but after an
            // unreadable main file saving stays off.
            continue;
        }
        ReadResult result = ParseDataFile(read.bytes);
        if (result.dict) {
            if (!isMain) Log::Warning("Data file unreadable; loaded " + candidate.string());
            if (!result.skipped.empty()) KeepNewerVersionCopy(candidate, result.skipped);
            // After loading from a companion the main file is missing or bad, so the next save
            // must not put it in place of a good backup.
            _fileIsOurs = isMain;
            Log::Info(LoadedText() + candidate.string());
            return std::move(result.dict);
        }
        // Passed over like an absent file: no error is logged and nothing is set aside.
        if (result.missing) continue;
        Log::Error("Cannot read " + candidate.string() + ": " + result.error);
        // A damaged .new is an unfinished save of ours, replaced by the next one.
        if (candidate == NewPathOf(filePath)) continue;
        std::string error;
        // Behind a link the damaged file also keeps its name, so that the next save through the link lands.
        const bool linked = isMain && filePath != requested;
        // The damaged file is set aside so that the next save does not overwrite it. If that fails
        // for the main file, saving is switched off instead; for the backup the failure is let
        // pass.
        if (const auto aside = linked ? Platform::CopyAside(candidate, "damaged", &error) : Platform::MoveAside(candidate, "damaged", &error)) {
            Log::Warning("Damaged data file kept as " + aside->string());
        } else if (isMain) {
            SwitchSavingOff("Cannot move the damaged file " + candidate.string() + " aside (" + error +
                            "); it is kept as it is, and saving is off until the game starts again");
        }
    }
    Log::Info(LoadedDefaultText());
    return std::make_unique<DataDict>();
}

// On failure _fileIsOurs stays as it was and false tells SaveData to keep its changed flag. The
// reason is left in _lastProblem until a save succeeds.
bool AbstractDataStorage::WriteAllDataToFile(const std::filesystem::path& filePath, const DataDict& currentData) {
    if (SavingOff()) {
        Log::Error("Not saved: " + _savingOffReason);
        return false;
    }
    const std::optional<std::string> bytes = Encode(currentData);
    if (!bytes) {
        _lastProblem = "Cannot encode the data for " + filePath.string();
        return false;
    }
    std::string error;
    if (!WriteDataFile(filePath, *bytes, _fileIsOurs, error)) {
        _lastProblem = "Cannot save " + filePath.string() + ": " + error;
        Log::Error(_lastProblem);
        return false;
    }
    // The file now holds a complete save, so the next write may keep it as the backup.
    _fileIsOurs = true;
    _lastProblem.clear();
    return true;
}

}  // namespace Packs::DataManager
