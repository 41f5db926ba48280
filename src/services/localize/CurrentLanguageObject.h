// The language setting as an asset, for buttons and menus wired by the scene builders.
#pragma once

#include "platform/core/Asset.h"
#include "services/localize/Language.h"

namespace Packs::TextLocalize {

class CurrentLanguageObject : public Platform::Asset {
public:
    void SetLanguage(Language language);
    Language GetSelectedLanguage() const;
    void SetEnglish();
    void SetVietnamese();
};

}  // namespace Packs::TextLocalize
