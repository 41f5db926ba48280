// Picking a text's entry for a language.
#include "services/localize/TextLocalizeData.h"

#include "services/localize/CurrentLanguage.h"

namespace Packs::TextLocalize {

// Looks a text up in separate passes over the entries, so the requested language, even when listed
// last, still beats an earlier default one.
std::string TextLocalizeData::GetText() const { return GetText(CurrentLanguage::SelectedLanguage()); }

std::string TextLocalizeData::GetText(Language language) const {
    for (const TextInLanguage& entry : data) {
        if (entry.language == language) return entry.text;
    }
    for (const TextInLanguage& entry : data) {
        if (entry.language == defaultLanguage) return entry.text;
    }
    // front() on an empty vector is undefined, hence the check.
    return data.empty() ? std::string() : data.front().text;
}

}  // namespace Packs::TextLocalize
