// One line of a leaderboard: rank, nickname, score.
#pragma once

#include <string>

#include "platform/widgets/Text.h"
#include "ui/ObjPooler.h"

namespace Harnoth::GameComponents::LeaderBoard {

class TopPlayerItem : public Packs::PoolerPack::ObjPooler {
public:
    // "3.", the name, the score with group separators; then shows the row.
    void Setup(int rank, const std::string& playerName, int score);

    Platform::ObjectPtr<Platform::Text> noText;
    Platform::ObjectPtr<Platform::Text> nameText;
    Platform::ObjectPtr<Platform::Text> scoreText;
};

}  // namespace Harnoth::GameComponents::LeaderBoard
