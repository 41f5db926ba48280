// The leaderboard records handed to the popup: lines, spans and the whole answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Harnoth::GameComponents::CloudScoreManager {

struct ScoreData {
    int32_t rank = 0;   // as the server gives it; 0 when absent
    int32_t score = 0;  // for the span of its board
    std::string name;
};

struct TopScoreData {
    std::vector<ScoreData> topScores;  // in the server's order
    ScoreData userScore;               // the player's own line
};

struct TopScoreDataType {
    TopScoreDataType(TopScoreData today, TopScoreData week, TopScoreData month, TopScoreData allTime)
        : today(std::move(today)), week(std::move(week)), month(std::move(month)), allTime(std::move(allTime)) {}

    TopScoreData today;
    TopScoreData week;
    TopScoreData month;
    TopScoreData allTime;
};

}  // namespace Harnoth::GameComponents::CloudScoreManager
