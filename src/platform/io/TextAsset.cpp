// Text resources read whole from files; folders listed in name order.
#include "platform/io/TextAsset.h"

#include <algorithm>
#include <system_error>

#include "platform/io/Files.h"

namespace Platform {

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

TextAsset::TextAsset(std::string name, std::string text) : Asset(std::move(name)), _text(std::move(text)) {}

std::unique_ptr<TextAsset> TextAsset::Load(const std::filesystem::path& file, std::string* error) {
    std::error_code code;
    // Checked first so that a missing file gets its own message; ReadFile tells only that reading
    // failed, which includes a file above its size limit.
    if (!std::filesystem::is_regular_file(file, code)) {
        SetError(error, "cannot read " + file.string() + ": no such file");
        return nullptr;
    }
    std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        SetError(error, "cannot read " + file.string());
        return nullptr;
    }
    // Editors on some systems start UTF-8 files with a mark that is not part of the text.
    if (bytes->starts_with(kUtf8Bom)) bytes->erase(0, kUtf8Bom.size());
    // Only the last extension goes: "level_002.txt" is named "level_002", and "a.b.txt" becomes
    // "a.b".
    return std::make_unique<TextAsset>(file.stem().string(), std::move(*bytes));
}

// All or nothing: one failed file discards the texts already loaded. A folder without matching
// files gives an empty list, which is not a failure.
std::optional<std::vector<std::unique_ptr<TextAsset>>> LoadTextAssets(const std::filesystem::path& folder,
                                                                      const std::string& extension,
                                                                      std::string* error) {
    std::error_code code;
    std::filesystem::directory_iterator it(folder, code);
    if (code) {
        SetError(error, "cannot list " + folder.string() + ": " + code.message());
        return std::nullopt;
    }
    std::vector<std::filesystem::path> files;
    // Stepped by hand: the range loop would throw on a listing error.
    for (; it != std::filesystem::directory_iterator(); it.increment(code)) {
        if (code) break;
        const std::string name = it->path().filename().string();
        // Kept apart from code: an entry whose kind cannot be found out is skipped and does not
        // count as a listing error.
        std::error_code kindCode;
        // The extension is compared as a plain, case-sensitive ending, so ".txt" does not take
        // "A.TXT".
        if (it->is_regular_file(kindCode) && name.ends_with(extension)) files.push_back(it->path());
    }
    // The loop also stops on a listing error, and this check keeps a partial list from passing for
    // the whole folder.
    if (code) {
        SetError(error, "cannot list " + folder.string() + ": " + code.message());
        return std::nullopt;
    }
    // A directory iterator promises no order, so without the sort the result could differ between
    // devices.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });

    std::vector<std::unique_ptr<TextAsset>> texts;
    texts.reserve(files.size());
    for (const std::filesystem::path& file : files) {
        // Load fills error itself, so the reason names the first file that failed.
        std::unique_ptr<TextAsset> text = TextAsset::Load(file, error);
        if (!text) return std::nullopt;
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace Platform
