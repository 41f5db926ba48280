// Grouped integers for labels.
#include "ui/LargeIntFormat.h"

#include "ui/TextFormat.h"

// Raises actionSetText once per call; the prefix is joined without a space.
void LargeIntFormat::SetInt(int number) {
    const std::string text = Packs::FormatGrouped(number);
    actionSetText.Invoke(prefix.empty() ? text : prefix + text);
}
