// A named text resource packed with the game, and a loader of a folder's text files.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {

class TextAsset : public Asset {
public:
    explicit TextAsset(std::string name = {}, std::string text = {});

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // The file's bytes as a text named after the file (its name without the extension); a UTF-8
    // byte order mark at the start is dropped. Nothing, with the reason in error, when unreadable.
    static std::unique_ptr<TextAsset> Load(const std::filesystem::path& file, std::string* error = nullptr);

private:
    std::string _text;  // the whole text, line breaks as stored
};

// Every regular file directly in folder whose name ends in extension (".txt"), in file-name order
// (byte order of the names, so "level_002" comes before "level_010"). Nothing, with the reason in
// error, when the folder cannot be listed or one of its files cannot be read.
std::optional<std::vector<std::unique_ptr<TextAsset>>> LoadTextAssets(const std::filesystem::path& folder,
                                                                      const std::string& extension,
                                                                      std::string* error = nullptr);

}  // namespace Platform
