// Where the boards live: the embedded SQLite file or a Redis server shared by many processes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "online/protocol/ScoreProtocol.h"
#include "server/SpanPeriods.h"

namespace BrickVolley::Server {

// Every operation may be called from several request threads at once. Inputs are already
// checked; a failure returns false or nothing with the reason in error.
class IScoreStore {
public:
    virtual ~IScoreStore() = default;

    // Keeps the score in each period where it beats the device's best; gives the device
    // defaultNickname when it has no nickname yet.
    virtual bool SubmitScore(const std::string& game, const std::string& device, int32_t score,
                             const std::string& defaultNickname, const SpanPeriods& periods, std::string& error) = 0;
    virtual bool SetNickname(const std::string& game, const std::string& device, const std::string& nickname,
                             std::string& error) = 0;
    // The best boardLength lines of each period, and the device's own rank and score.
    virtual std::optional<ScoreProtocol::Leaderboard> Fetch(const std::string& game, const std::string& device,
                                                            const SpanPeriods& periods, int boardLength,
                                                            std::string& error) = 0;
    // Drops the boards of periods that ended before now (a store whose keys expire by themselves
    // has nothing to do).
    virtual void DropEnded(int64_t /*nowSeconds*/) {}
    virtual bool IsHealthy(std::string& error) = 0;
    virtual std::string Kind() const = 0;
};

// Ranks count the players strictly above: equal scores share a rank. On equal scores the board
// lists the greater device identifier first.
int32_t RankAbove(int64_t playersAbove);

}  // namespace BrickVolley::Server
