// Reading and writing the selected language.
#include "services/localize/CurrentLanguage.h"

#include "platform/io/Prefs.h"

namespace Packs::TextLocalize {

// Keeps the language as a name in the preferences with no cached copy. Reads parse that name
// again, and writes also notify the listeners.
Language CurrentLanguage::SelectedLanguage() {
    const Language system = Platform::DetectSystemLanguage();
    const std::string stored = Platform::Prefs::GetString(kPrefsKey, Platform::SystemLanguageName(system));
    return Platform::ParseSystemLanguage(stored).value_or(system);
}

void CurrentLanguage::SetSelectedLanguage(Language language) {
    // Stored before the event, so a listener that calls SelectedLanguage gets the new value.
    Platform::Prefs::SetString(kPrefsKey, Platform::SystemLanguageName(language));
    OnChangedLanguage.Invoke(language);
}

}  // namespace Packs::TextLocalize
