// The end popups' score and best lines.
#include "screens/GameResultView.h"

#include "ui/TextFormat.h"

#include <algorithm>
#include <string>

namespace Screens {

// Remembers the best score at a game's start and later words, fills and colours the result lines
// against it.
void GameResultView::CaptureBest() { _bestBefore = best ? best() : 0; }

void GameResultView::Show() {
    const int value = score ? score->Value() : 0;
    _newBest = value > _bestBefore && value > 0;
    if (scoreLine) scoreLine->SetArguments({Packs::FormatGrouped(value)});
    if (bestLine) {
        bestLine->data = _newBest ? newBestText : bestText;
        // Best before 500: a score of 700 shows 700 as new, while 300 shows 500.
        bestLine->SetArguments({Packs::FormatGrouped(std::max(value, _bestBefore))});
    }
    if (bestLabel) bestLabel->SetColor(_newBest ? newBestColor : bestColor);
}

}  // namespace Screens
