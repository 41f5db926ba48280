// Where the boards live: the embedded SQLite file or a Redis server shared by many processes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol/ScoreProtocol.h"
#include "server/SpanPeriods.h"

namespace BrickVolley::Server {

// One line of a board as the store keeps it, best first.
struct BoardLine {
    std::string device;
    int32_t score = 0;
    std::string nickname;
};

// A device's nickname and, per span, its score and rank (0 and 0 without a score).
struct Standing {
    std::string nickname;
    std::array<int32_t, ScoreProtocol::kSpanCount> score{};
    std::array<int32_t, ScoreProtocol::kSpanCount> rank{};
};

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
    // The best length lines of one period (equal scores: the greater device first).
    virtual std::optional<std::vector<BoardLine>> Top(const std::string& game, const std::string& periodId, int length,
                                                      std::string& error) = 0;
    // The device's nickname, scores and ranks in O(log N) per span, whatever the board's size.
    virtual std::optional<Standing> StandingOf(const std::string& game, const std::string& device,
                                               const SpanPeriods& periods, std::string& error) = 0;
    // Drops the boards of periods that ended before now, in small steps so that requests go on
    // meanwhile (a store whose keys expire by themselves has nothing to do).
    virtual void DropEnded(int64_t /*nowSeconds*/) {}
    // Reads and writes a probe: false, with the reason, when the store could not take a score.
    virtual bool IsHealthy(std::string& error) = 0;
    virtual std::string Kind() const = 0;
};

// Ranks count the players strictly above: equal scores share a rank. On equal scores the board
// lists the greater device identifier first.
int32_t RankAbove(int64_t playersAbove);

}  // namespace BrickVolley::Server
