// Every text of the game by key, each a TextLocalizeData read from the texts folder of the assets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/localize/TextLocalizeData.h"

namespace Packs::TextLocalize {

class TextCatalog {
public:
    // Reads every *.json file of the folder in file-name order (see LoadFile). False when any
    // problem was found; each one is appended to errors.
    bool LoadFolder(const std::filesystem::path& folder, std::vector<std::string>& errors);
    // A file is {"texts": {"key": {"en": "...", "vi": "...", ...}, ...}}: language codes of
    // LanguagesCode, English required (the default language). A text shown with a count gives
    // {"one": "...", "other": "..."} in each language that has a singular form and one text (or
    // only "other") in those that have not. A malformed entry, or a key another file already
    // holds, is refused with what is wrong; the rest of the file is kept.
    bool LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors);

    // A text made in code (tests, tools); false, keeping the old one, when the key is taken.
    bool Add(const std::string& key, std::vector<TextLocalizeData::TextInLanguage> entries);

    bool Contains(const std::string& key) const { return _texts.contains(key); }
    // Null, with the error "Text 'KEY' is missing", when no file holds the key.
    const TextLocalizeData* Find(const std::string& key) const;
    // The key's text in the selected language with its placeholders filled; the key itself
    // (after Find's error line) when it is missing, so the gap shows on screen.
    std::string Text(const std::string& key, const std::vector<std::string>& arguments = {}) const;
    // The same in the form that goes with count (the one or other form of a text made for counts).
    std::string Plural(const std::string& key, int64_t count, const std::vector<std::string>& arguments) const;
    std::vector<std::string> Keys() const;

private:
    std::map<std::string, std::unique_ptr<TextLocalizeData>> _texts;  // by key
    std::map<std::string, std::string> _fileOf;                        // key -> the file it came from
};

}  // namespace Packs::TextLocalize
