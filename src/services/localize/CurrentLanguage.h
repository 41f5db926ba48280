// The one language setting of the game, kept in the preference store under "CurrentLanguage".
#pragma once

#include "platform/core/Event.h"
#include "services/localize/Language.h"

namespace Packs::TextLocalize {

class CurrentLanguage {
public:
    static constexpr const char* kPrefsKey = "CurrentLanguage";

    // Raised with the new language on every write, also when it equals the old one.
    static inline Platform::Event<Language> OnChangedLanguage;

    // Asks the preference store on every read: the stored language name, or the system
    // language when nothing is stored or the stored text is not a language name.
    static Language SelectedLanguage();
    // Stores the language's name (not flushed to disk), then raises OnChangedLanguage.
    static void SetSelectedLanguage(Language language);
};

}  // namespace Packs::TextLocalize
