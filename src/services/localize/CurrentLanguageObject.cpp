// The language setting's asset: each call goes to CurrentLanguage.
#include "services/localize/CurrentLanguageObject.h"

#include "services/localize/CurrentLanguage.h"

namespace Packs::TextLocalize {

void CurrentLanguageObject::SetLanguage(Language language) { CurrentLanguage::SetSelectedLanguage(language); }
Language CurrentLanguageObject::GetSelectedLanguage() const { return CurrentLanguage::SelectedLanguage(); }
void CurrentLanguageObject::SetEnglish() { SetLanguage(Language::English); }
void CurrentLanguageObject::SetVietnamese() { SetLanguage(Language::Vietnamese); }

}  // namespace Packs::TextLocalize
