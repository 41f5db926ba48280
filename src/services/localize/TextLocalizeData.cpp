// Picking a text's entry for a language.
#include "services/localize/TextLocalizeData.h"

#include <algorithm>

#include "services/localize/CurrentLanguage.h"
#include "services/localize/LanguageNumbers.h"

namespace Packs::TextLocalize {

// Chooses the entry and the form of a text for a language. The getters all pick their entry
// through Entry, and those without a language parameter ask CurrentLanguage first, so they follow
// the setting at the time of the call.
std::string TextLocalizeData::GetText() const { return GetText(CurrentLanguage::SelectedLanguage()); }

const TextLocalizeData::TextInLanguage* TextLocalizeData::Entry(Language language) const {
    for (const TextInLanguage& entry : data) {
        if (entry.language == language) return &entry;
    }
    // A second pass, so that the wanted language wins even when the default entry stands before
    // it.
    for (const TextInLanguage& entry : data) {
        if (entry.language == defaultLanguage) return &entry;
    }
    return data.empty() ? nullptr : &data.front();
}

std::string TextLocalizeData::GetText(Language language) const {
    const TextInLanguage* entry = Entry(language);
    return entry ? entry->text : std::string();
}

// With French selected but only English written, count 0 gives the text form: the English rule
// applies, although French would take One.
std::string TextLocalizeData::GetText(Language language, int64_t count) const {
    const TextInLanguage* entry = Entry(language);
    if (!entry) return {};
    // A fallback entry is written in its own language, so its own rule picks the form.
    if (entry->one && PluralFormOf(entry->language, count) == PluralForm::One) return *entry->one;
    return entry->text;
}

std::string TextLocalizeData::GetTextFor(int64_t count) const { return GetText(CurrentLanguage::SelectedLanguage(), count); }

bool TextLocalizeData::HasPluralForms() const {
    return std::any_of(data.begin(), data.end(), [](const TextInLanguage& e) { return e.one.has_value(); });
}

}  // namespace Packs::TextLocalize
