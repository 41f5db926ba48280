// One text in every language it is written in: a configuration asset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "services/localize/Language.h"

namespace Packs::TextLocalize {

class TextLocalizeData : public Platform::Asset {
public:
    struct TextInLanguage {
        Language language = Language::English;
        std::string text;                // the form for any count (the plural "other")
        std::optional<std::string> one = std::nullopt;  // the form for a count of the One category, when it differs
    };

    std::vector<TextInLanguage> data;             // searched in order
    Language defaultLanguage = Language::English;  // the fallback when a language is missing

    // The text in the selected language (CurrentLanguage).
    std::string GetText() const;
    // The first entry in the language, else the first in defaultLanguage, else the first entry,
    // else empty. An empty text is a text: it is returned, not skipped.
    std::string GetText(Language language) const;
    // The form that goes with count (PluralFormOf the chosen entry's language): its one text when
    // the count takes that form and the entry has one, else its text. Placeholders stay unfilled.
    std::string GetText(Language language, int64_t count) const;
    std::string GetTextFor(int64_t count) const;  // in the selected language
    // Whether any entry has a form for the One category (a text made for counts).
    bool HasPluralForms() const;

private:
    const TextInLanguage* Entry(Language language) const;
};

}  // namespace Packs::TextLocalize
