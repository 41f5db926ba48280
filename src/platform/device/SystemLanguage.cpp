// Language names and the locale's language.
#include "platform/device/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Platform {

namespace {
// Converts between the language enumeration, its names, stored integers and locale names. kNames
// is indexed by enumeration value, so its order must match: entry 10 is "English", as
// SystemLanguage::English is 10. A name left out would still compile, shifting the later ones and
// leaving an empty one at the end. Detection takes a locale name from the environment, cuts out
// its language code and looks that up in a table, with Chinese decided by the rest of the name.
constexpr std::array<std::string_view, kSystemLanguageCount> kNames = {
    "Afrikaans", "Arabic",    "Basque",     "Belarusian", "Bulgarian", "Catalan",    "Chinese",
    "Czech",     "Danish",    "Dutch",      "English",    "Estonian",  "Faroese",    "Finnish",
    "French",    "German",    "Greek",      "Hebrew",     "Hungarian", "Icelandic",  "Indonesian",
    "Italian",   "Japanese",  "Korean",     "Latvian",    "Lithuanian", "Norwegian", "Polish",
    "Portuguese", "Romanian", "Russian",    "SerboCroatian", "Slovak", "Slovenian",  "Spanish",
    "Swedish",   "Thai",      "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown",
};

// ISO 639 codes of locale names; the ones several languages share are told apart below.
constexpr std::pair<std::string_view, SystemLanguage> kLocaleCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, which a plain char beyond ASCII can
    // be, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "zh_TW", "zh-Hant", "zh_HK" and "zh_MO" write traditional characters; the rest simplified.
SystemLanguage ChineseOf(const std::string& rest) {
    // The patterns are in lower case because the caller has already lowered the name. From
    // "zh_TW.UTF-8" comes "_tw.utf-8", which contains "tw"; a bare "zh" comes as an empty text and
    // counts as simplified.
    for (std::string_view traditional : {"tw", "hk", "mo", "hant"}) {
        if (rest.find(traditional) != std::string::npos) return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::ChineseSimplified;
}
}  // namespace

std::string SystemLanguageName(SystemLanguage language) {
    const auto value = static_cast<int64_t>(language);
    // An enumeration variable can hold a number outside its list through a cast, so the range is
    // tested before indexing.
    if (value < 0 || value >= kSystemLanguageCount) return "Unknown";
    return std::string(kNames[static_cast<size_t>(value)]);
}

// The match is exact, including case: "english" gives nothing. "Unknown" is a name like the others
// and gives SystemLanguage::Unknown, not an empty result.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

std::optional<SystemLanguage> SystemLanguageFromValue(int64_t value) {
    // Tested in 64 bits before the value is narrowed, so 4294967306 is refused instead of wrapping
    // round to 10, which is English.
    if (value < 0 || value >= kSystemLanguageCount) return std::nullopt;
    return static_cast<SystemLanguage>(value);
}

SystemLanguage LanguageOfLocale(std::string_view locale) {
    const std::string name = Lower(locale);
    const size_t end = name.find_first_of("_-.@");
    // Without a separator, end is npos and the whole name is the code. "pt-BR" gives "pt", and
    // "sr@latin" gives "sr".
    const std::string code = name.substr(0, end);
    // Handled before the table, which has no entry for "zh". The plain SystemLanguage::Chinese is
    // therefore never the answer here.
    if (code == "zh") return ChineseOf(end == std::string::npos ? std::string() : name.substr(end));
    for (const auto& [known, language] : kLocaleCodes) {
        if (code == known) return language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage DetectSystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as not set. The first one with content decides
        // alone: LC_ALL=C gives Unknown even if LANG is fr_FR.
        if (value && *value) return LanguageOfLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace Platform
