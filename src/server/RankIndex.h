// Each period's scores in memory, so that a rank costs O(log N) instead of a count over every
// player above: an order-statistic tree of (score, device) beside each device's score.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>

namespace BrickVolley::Server {

class RankIndex {
public:
    RankIndex();
    ~RankIndex();
    RankIndex(const RankIndex&) = delete;
    RankIndex& operator=(const RankIndex&) = delete;

    // Keeps the score where it beats the device's, as the table does. Devices that are no
    // 32-digit hexadecimal identifier are not kept (the server never takes one).
    void Offer(const std::string& game, const std::string& period, const std::string& device, int32_t score,
               int64_t endsAt);
    std::optional<int32_t> ScoreOf(const std::string& game, const std::string& period, const std::string& device) const;
    // Players of the period with a score strictly above.
    int64_t CountAbove(const std::string& game, const std::string& period, int32_t score) const;
    // Forgets the periods that ended at or before now (all time never ends).
    void DropEnded(int64_t nowSeconds);
    void Clear();

private:
    struct Board;
    using BoardKey = std::pair<std::string, std::string>;  // game, period

    mutable std::shared_mutex _mutex;
    std::map<BoardKey, std::unique_ptr<Board>> _boards;
};

}  // namespace BrickVolley::Server
