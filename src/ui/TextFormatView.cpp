// Sequential token replacement, then one raise of the label event.
#include "ui/TextFormatView.h"

#include "ui/TextFormat.h"

namespace Packs::TextFormatView {

namespace {
// Each input replaces its numbered token throughout a copy of the format, and the result goes to
// the label. Searching resumes after the inserted text, so an input containing its own token
// cannot loop forever.
void ReplaceAll(std::string& text, const std::string& token, const std::string& by) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
}
}  // namespace

void TextFormatView::SetString(const std::vector<std::string>& inputs) {
    _lastInputs = inputs;
    std::string text = format;
    // Replacement is sequential, so inputs "{1}" and "x" turn "{0}" into "x".
    for (size_t i = 0; i < inputs.size(); ++i) ReplaceAll(text, "{" + std::to_string(i) + "}", inputs[i]);
    actionSetText.Invoke(text);
}

void TextFormatView::SetAString(const std::string& input) { SetString({input}); }

void TextFormatView::SetDouble(double input) { SetString({FormatOneDecimal(input)}); }

void TextFormatView::SetFormat(const std::string& newFormat) {
    format = newFormat;
    // Passes a copy because SetString assigns to _lastInputs while reading its argument.
    if (_lastInputs) SetString(std::vector<std::string>(*_lastInputs));
}

}  // namespace Packs::TextFormatView
