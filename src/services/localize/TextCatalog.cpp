// Reading and checking the texts files.
#include "services/localize/TextCatalog.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "services/localize/LanguageNumbers.h"
#include "services/localize/LanguagesCode.h"
#include "services/localize/TextLocalize.h"

namespace Packs::TextLocalize {

namespace {
using nlohmann::json;

// A text with forms for counts: {"one": "...", "other": "..."}; a language without a singular
// form (Vietnamese) gives only "other". False, with the reason, when it is not that.
bool ReadForms(const std::string& where, const json& value, Language language, std::vector<TextLocalizeData::TextInLanguage>& data,
               std::string& problem) {
    // ReadEntry has already taken plain strings, so what arrives here must be an object; a number,
    // a list or null is refused.
    if (!value.is_object()) {
        problem = where + " is not a text or an object of plural forms";
        return false;
    }
    const auto other = value.find("other");
    if (other == value.end() || !other->is_string()) {
        problem = where + " has no \"other\" form";
        return false;
    }
    // The entry is built apart and joins data only after every form has passed, so a refused value
    // adds nothing.
    TextLocalizeData::TextInLanguage entry{language, other->get<std::string>(), std::nullopt};
    for (const auto& [form, text] : value.items()) {
        if (form == "other") continue;
        if (form != "one") {
            problem = where + "." + form + ": the plural forms are one and other";
            return false;
        }
        // PluralFormOf never gives One for such a language, so a "one" text could never be shown.
        if (!HasOneForm(language)) {
            problem = where + ".one: the language has a single form for every count";
            return false;
        }
        if (!text.is_string()) {
            problem = where + ".one is not a text";
            return false;
        }
        entry.one = text.get<std::string>();
    }
    data.push_back(std::move(entry));
    return true;
}

// Nothing, with the reason, when the entry is not an object of language code -> text.
std::unique_ptr<TextLocalizeData> ReadEntry(const std::string& key, const json& entry, std::string& problem) {
    if (!entry.is_object() || entry.empty()) {
        problem = key + " is not an object of language code to text";
        return nullptr;
    }
    auto text = std::make_unique<TextLocalizeData>();
    text->SetName(key);
    for (const auto& [code, value] : entry.items()) {
        // Each language has a single code, so distinct codes give distinct languages and data
        // holds a language only once.
        const std::optional<Language> language = LanguagesCode::FindLanguage(code);
        if (!language) {
            problem = key + "." + code + ": '" + code + "' is not a language code";
            return nullptr;
        }
        const std::string where = key + "." + code;
        if (value.is_string()) {
            text->data.push_back({*language, value.get<std::string>()});
            continue;
        }
        if (!ReadForms(where, value, *language, text->data, problem)) return nullptr;
    }
    // Checked after all languages are read, since the one with forms may come last. If English
    // gives one and other, a plain French text is refused, while a plain Vietnamese one passes
    // because it has no One form.
    if (text->HasPluralForms()) {
        for (const auto& e : text->data) {
            if (HasOneForm(e.language) && !e.one) {
                problem = key + "." + LanguagesCode::GetCode(e.language) + " needs the forms one and other, like the other languages";
                return nullptr;
            }
        }
    }
    // The default entry is required because lookups fall back to it for a language the text lacks.
    const bool hasDefault = std::any_of(text->data.begin(), text->data.end(),
                                        [&](const auto& e) { return e.language == text->defaultLanguage; });
    if (!hasDefault) {
        problem = key + " has no English (en) text";
        return nullptr;
    }
    return text;
}
}  // namespace

bool TextCatalog::LoadFolder(const std::filesystem::path& folder, std::vector<std::string>& errors) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(folder, failure)) {
        if (item.path().extension() == ".json") files.push_back(item.path());
    }
    // When the folder cannot be opened the loop above runs zero times, so this check tells that
    // case from an empty folder, which counts as success.
    if (failure) {
        errors.push_back(folder.string() + ": cannot be read");
        return false;
    }
    // Directory order is unspecified. Sorting fixes which file wins a key that two of them hold:
    // a.json keeps it and b.json gets the error.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // LoadFile stands before && so that it still runs after an earlier failure, and one pass
    // collects the problems of all files.
    for (const auto& file : files) ok = LoadFile(file, errors) && ok;
    return ok;
}

bool TextCatalog::LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::string error;
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    if (!read) {
        errors.push_back(error);
        return false;
    }
    const std::string fileName = file.filename().string();
    const auto texts = read->find("texts");
    if (texts == read->end() || !texts->is_object()) {
        errors.push_back(fileName + ": texts is missing or not an object");
        return false;
    }
    bool ok = true;
    for (const auto& [key, entry] : texts->items()) {
        // Also catches keys made by Add, whose owner reads "code", and the keys of a file loaded a
        // second time.
        if (const auto owner = _fileOf.find(key); owner != _fileOf.end()) {
            errors.push_back(fileName + ": " + key + " is already a text of " + owner->second);
            ok = false;
            continue;
        }
        std::string problem;
        std::unique_ptr<TextLocalizeData> text = ReadEntry(key, entry, problem);
        if (!text) {
            errors.push_back(fileName + ": " + problem);
            ok = false;
            continue;
        }
        // Both maps are written together, and only for accepted entries, because the duplicate
        // check here looks in one and the check in Add looks in the other. A refused key stays
        // free for a later file.
        _fileOf[key] = fileName;
        _texts[key] = std::move(text);
    }
    return ok;
}

// Takes the entries as given, without the language and plural checks of ReadEntry.
bool TextCatalog::Add(const std::string& key, std::vector<TextLocalizeData::TextInLanguage> entries) {
    if (_texts.contains(key)) return false;
    auto text = std::make_unique<TextLocalizeData>();
    text->SetName(key);
    text->data = std::move(entries);
    _fileOf[key] = "code";
    _texts[key] = std::move(text);
    return true;
}

// The catalog keeps ownership. Its methods do not replace or remove a stored text, so the pointer
// stays good while more are added.
const TextLocalizeData* TextCatalog::Find(const std::string& key) const {
    const auto it = _texts.find(key);
    if (it != _texts.end()) return it->second.get();
    Platform::Log::Error("Text '" + key + "' is missing");
    return nullptr;
}

std::string TextCatalog::Text(const std::string& key, const std::vector<std::string>& arguments) const {
    const TextLocalizeData* text = Find(key);
    return text ? FillPlaceholders(text->GetText(), arguments) : key;
}

// The count only picks the form and is not written into the text. For count 1 and the form "{0}
// ball", the caller passes "1" as the argument to get "1 ball".
std::string TextCatalog::Plural(const std::string& key, int64_t count, const std::vector<std::string>& arguments) const {
    const TextLocalizeData* text = Find(key);
    return text ? FillPlaceholders(text->GetTextFor(count), arguments) : key;
}

// The keys come out sorted, as the map holds them.
std::vector<std::string> TextCatalog::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, text] : _texts) keys.push_back(key);
    return keys;
}

}  // namespace Packs::TextLocalize
