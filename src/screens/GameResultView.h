// An ended game's score beside the best before it: the end popups' two lines, the second one a
// "new best" when the game beat it.
#pragma once

#include <functional>

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/widgets/Text.h"
#include "services/localize/TextLocalize.h"
#include "services/localize/TextLocalizeData.h"

namespace Screens {

class GameResultView : public Platform::Component {
public:
    // The best as a game starts: an ended game is measured against it, not against the best it
    // raised itself while it ran.
    void CaptureBest();
    // Fills the lines with the score now; called as an end popup opens.
    void Show();
    bool NewBest() const { return _newBest; }
    int BestBefore() const { return _bestBefore; }

    Packs::DataManager::SavedDataIntObject* score = nullptr;
    std::function<int()> best;                                // the mode's best score now
    Packs::TextLocalize::TextLocalize* scoreLine = nullptr;   // {0}: the score
    Packs::TextLocalize::TextLocalize* bestLine = nullptr;    // {0}: the best
    Platform::Text* bestLabel = nullptr;                      // coloured as a new best when it is one
    const Packs::TextLocalize::TextLocalizeData* bestText = nullptr;
    const Packs::TextLocalize::TextLocalizeData* newBestText = nullptr;
    Platform::Color bestColor;
    Platform::Color newBestColor;

private:
    int _bestBefore = 0;
    bool _newBest = false;
};

}  // namespace Screens
