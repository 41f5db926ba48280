// Keeps a label in the selected language: hands it its text when enabled and on every change.
#pragma once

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

    Platform::BoundEvent<const std::string&> actionSetText;  // usually the label's SetContent
    const TextLocalizeData* data = nullptr;

private:
    std::vector<std::string> _arguments;  // fill the text's placeholders in order
    Platform::ScopedConnection _languageChanged;
};

// The text with "{0}", "{1}"... replaced by the values; a placeholder without a value stays.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values);

}  // namespace Packs::TextLocalize
