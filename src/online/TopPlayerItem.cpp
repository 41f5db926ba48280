// Filling one leaderboard line.
#include "online/TopPlayerItem.h"

#include "platform/core/Log.h"
#include "ui/TextFormat.h"

namespace Harnoth::GameComponents::LeaderBoard {

// Writes one board line into whichever labels are wired, and calls Active() last so that the row
// is filled before it shows; PopupLeaderBoard calls it once on each row it instantiates.
void TopPlayerItem::Setup(int rank, const std::string& playerName, int score) {
    Platform::Log::Info("TopPlayerItem2: " + std::to_string(rank) + ", " + playerName + ", " + std::to_string(score));
    if (auto* text = noText.Get()) text->SetContent(std::to_string(rank) + ".");
    if (auto* text = nameText.Get()) text->SetContent(playerName);
    if (auto* text = scoreText.Get()) text->SetContent(Packs::FormatGrouped(score));
    Active();
}

}  // namespace Harnoth::GameComponents::LeaderBoard
