// One text in every language it is written in: a configuration asset.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "services/localize/Language.h"

namespace Packs::TextLocalize {

class TextLocalizeData : public Platform::Asset {
public:
    struct TextInLanguage {
        Language language = Language::English;
        std::string text;
    };

    std::vector<TextInLanguage> data;             // searched in order
    Language defaultLanguage = Language::English;  // the fallback when a language is missing

    // The text in the selected language (CurrentLanguage).
    std::string GetText() const;
    // The first entry in the language, else the first in defaultLanguage, else the first entry,
    // else empty. An empty text is a text: it is returned, not skipped.
    std::string GetText(Language language) const;
};

}  // namespace Packs::TextLocalize
