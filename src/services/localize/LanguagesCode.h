// Two-letter language codes of the system languages.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/localize/Language.h"

namespace Packs::TextLocalize {

class LanguagesCode {
public:
    // The 182 codes of ISO 639-1 with their English names (alternatives separated by "; " or
    // ", "), in the order GetCode searches them.
    static const std::vector<std::pair<std::string, std::string>>& Store();
    // The first code whose names contain the language's enumeration name (case-sensitive); "en",
    // with the error "Cannot Find Language Code Of  NAME", when none does (an info line for
    // Unknown, the language of a machine without a locale).
    static std::string GetCode(Language language);
    // The same search without the fallback or the error line.
    static std::optional<std::string> FindCode(Language language);
    // The language whose code is this one ("vi" gives Vietnamese); nothing when no language has it.
    static std::optional<Language> FindLanguage(const std::string& code);
};

}  // namespace Packs::TextLocalize
