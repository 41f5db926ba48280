// The label-side half of localisation.
#include "services/localize/TextLocalize.h"

#include "platform/core/Log.h"
#include "services/localize/CurrentLanguage.h"
#include "services/localize/LanguageNumbers.h"

namespace Packs::TextLocalize {

// Turns a text, its arguments and an optional count into the string a label shows, and repeats
// that on each language change while enabled. The setters only store their values while the
// component is inactive; OnEnable then shows them. FillPlaceholders does the final filling, here
// and for TextCatalog.
void TextLocalize::OnEnable() {
    _languageChanged = Platform::Connect(CurrentLanguage::OnChangedLanguage, [this](Language) { UpdateText(); });
    UpdateText();
}

void TextLocalize::OnDisable() { _languageChanged.Reset(); }

void TextLocalize::UpdateText() {
    if (!data) {
        Platform::Log::Error("TEXT_NULL: ", this);
        return;
    }
    if (!_count) {
        actionSetText.Invoke(FillPlaceholders(data->GetText(), _arguments));
        return;
    }
    const Language language = CurrentLanguage::SelectedLanguage();
    const std::string text = data->GetText(language, *_count);
    actionSetText.Invoke(_countIsArgument ? FillPlaceholders(text, {GroupDigits(*_count, language)}) : FillPlaceholders(text, _arguments));
}

void TextLocalize::SetArguments(std::vector<std::string> values) {
    _arguments = std::move(values);
    // An earlier count must go, or it would still pick the plural form for these values.
    _count.reset();
    _countIsArgument = false;
    if (IsActiveAndEnabled()) UpdateText();
}

void TextLocalize::SetCount(int64_t count) {
    _arguments.clear();
    _count = count;
    _countIsArgument = true;
    if (IsActiveAndEnabled()) UpdateText();
}

void TextLocalize::SetArguments(std::vector<std::string> values, int64_t count) {
    _arguments = std::move(values);
    _count = count;
    _countIsArgument = false;
    if (IsActiveAndEnabled()) UpdateText();
}

std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values) {
    if (values.empty()) return text;
    std::string out;
    out.reserve(text.size());
    // One pass over the template: inserted values are not scanned, so a value holding "{1}"
    // appears as it is.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t close = text.find('}', i);
            // Takes one or two characters between the braces: "{0}" and "{12}" qualify, "{}" and
            // "{100}" stay as text. The limit also keeps the number small enough for stoul.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                const std::string digits = text.substr(i + 1, close - i - 1);
                if (digits.find_first_not_of("0123456789") == std::string::npos) {
                    const size_t index = std::stoul(digits);
                    if (index < values.size()) {
                        out += values[index];
                        // The loop's own ++i then steps past the closing brace.
                        i = close;
                        continue;
                    }
                }
            }
        }
        // A rejected brace is copied alone, so in "{{0}}" the inner placeholder is still filled.
        out += text[i];
    }
    return out;
}

}  // namespace Packs::TextLocalize
