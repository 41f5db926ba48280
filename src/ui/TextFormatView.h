// Fills a format such as "Level {0}/{1}" with inputs and sends the text to its label.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Packs::TextFormatView {

class TextFormatView : public Platform::Component {
public:
    void SetString(const std::vector<std::string>& inputs);
    void SetAString(const std::string& input);
    // One decimal at most, rounded: 2.26 -> "2.3", 2.0 -> "2".
    void SetDouble(double input);
    // Sends the last inputs again in the new format, if there were any.
    void SetFormat(const std::string& newFormat);

    std::string format;                                    // "{0}", "{1}"... are replaced
    Platform::BoundEvent<const std::string&> actionSetText;  // the label

private:
    std::optional<std::vector<std::string>> _lastInputs;  // for SetFormat
};

}  // namespace Packs::TextFormatView
