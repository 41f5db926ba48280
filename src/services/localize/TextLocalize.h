// Keeps a label in the selected language: hands it its text when enabled and on every change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/localize/TextLocalizeData.h"

namespace Packs::TextLocalize {

class TextLocalize : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Raises actionSetText with the text in the selected language, its "{0}", "{1}"... filled
    // from arguments; without data, logs "TEXT_NULL: " and leaves the label as it is.
    void UpdateText();
    // New values for the placeholders (a level number, a score), shown at once when enabled.
    void SetArguments(std::vector<std::string> values);
    // For a text made for counts: "{0}" is the count as the shown language writes it (grouped
    // digits) and the count picks the plural form, again on every language change.
    void SetCount(int64_t count);
    // Placeholders filled from values as given, the form picked by count.
    void SetArguments(std::vector<std::string> values, int64_t count);

    Platform::BoundEvent<const std::string&> actionSetText;  // usually the label's SetContent
    const TextLocalizeData* data = nullptr;

private:
    std::vector<std::string> _arguments;  // fill the text's placeholders in order
    std::optional<int64_t> _count;        // picks the plural form; none: the other form
    bool _countIsArgument = false;        // "{0}" is _count, written in the shown language
    Platform::ScopedConnection _languageChanged;
};

// The text with "{0}", "{1}"... replaced by the values; a placeholder without a value stays.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values);

}  // namespace Packs::TextLocalize
