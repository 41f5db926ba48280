// The key-value preference store: ints, floats and strings in a JSON file in the data folder.
#pragma once

#include <filesystem>
#include <string>

namespace Platform {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    // Loads the store from the data folder (a damaged or too deeply nested file is kept aside as
    // prefs.json.damaged-SECONDS and the store starts empty; a file that exists but cannot be read,
    // or a link to a missing file, is left alone and never saved over in this run; what killed
    // saves left behind is removed) and saves it whenever the application pauses or quits; the
    // game's checkpoints save it too (SaveSoon).
    static void Open(const std::filesystem::path& folder);
    static void Close();

    // A missing key, or one holding another kind, reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now (atomically), after any write SaveSoon handed over; false when it could
    // not be written.
    static bool Save();
    // Why the last Save wrote nothing (saving is off, or the disk refused); empty after a good one.
    static std::string LastSaveProblem();
    // Hands the file's present content to the background writer, so that a checkpoint does not
    // hold up its frame; a failure there is logged by the next save.
    static void SaveSoon();

    // The whole store as it stands, and back to it: a stretch of play that is taken back (the
    // headless player's trial turns) leaves no key behind. Restoring writes nothing to the disk.
    static std::string Snapshot();
    static void Restore(const std::string& snapshot);
    // While held, Save and SaveSoon write nothing (and say so by succeeding): what the store
    // holds then is not the player's.
    static void HoldSaves(bool held);
};

}  // namespace Platform
