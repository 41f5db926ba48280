// The system language enumeration (its values are stored in assets, its names in preferences)
// and the language of this machine's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

enum class SystemLanguage : int32_t {
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6, Czech = 7,
    Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13, French = 14, German = 15,
    Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22,
    Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29,
    Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
    Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

inline constexpr int32_t kSystemLanguageCount = 43;

// "English" for English; "Unknown" for a value outside the enumeration.
std::string SystemLanguageName(SystemLanguage language);
// The language of an exact enumeration name; nothing for any other text.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);
// The language of a value stored as an integer; nothing outside the enumeration.
std::optional<SystemLanguage> SystemLanguageFromValue(int64_t value);

// The language of the locale a locale name names ("fr_FR.UTF-8", "pt-BR", "zh_TW"); Unknown for
// "C", "POSIX", empty or unknown names.
SystemLanguage LanguageOfLocale(std::string_view locale);
// This machine's language: the first set of LC_ALL, LC_MESSAGES and LANG, as the C library reads them.
SystemLanguage DetectSystemLanguage();

}  // namespace Platform
