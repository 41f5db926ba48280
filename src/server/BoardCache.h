// The top boards in memory, per game and period, already written as JSON: a board fetch reads
// the store only for the device's own standing. A board is read again after a short interval
// (scores taken by other server processes) and at once when this process takes a score or a
// nickname that changes it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/IScoreStore.h"

namespace BrickVolley::Server {

class BoardCache {
public:
    using Clock = std::chrono::steady_clock;

    struct Board {
        std::vector<ScoreProtocol::BoardEntry> entries;  // ranked, best first
        std::vector<std::string> devices;                // the device of each entry
        std::string json;                                // EntriesJson of the entries
    };

    BoardCache(IScoreStore& store, int length, Clock::duration refresh) : _store(store), _length(length), _refresh(refresh) {}

    // The board of one period of the given span; nothing, with the reason, when the store
    // cannot be read.
    std::shared_ptr<const Board> Get(const std::string& game, const SpanPeriod& period, ScoreProtocol::Span span,
                                     std::string& error);
    // After the store took the score: the boards it enters are read again.
    void ScoreTaken(const std::string& game, const SpanPeriods& periods, int32_t score);
    // After the store took the nickname: the boards that show the device are read again.
    void NicknameChanged(const std::string& game, const std::string& device);

private:
    struct Slot {
        std::shared_ptr<const Board> board;
        Clock::time_point readAt;
        uint64_t changes = 0;   // counts the changes the store took for this board
        uint64_t readAsOf = 0;  // changes when the board held was read
        int reading = 0;        // requests reading the store for it now
    };
    using Key = std::pair<std::string, std::string>;  // game, period

    void Changed(Slot& slot) { ++slot.changes; }
    void Prune(Clock::time_point now);

    IScoreStore& _store;
    const int _length;
    const Clock::duration _refresh;
    std::mutex _mutex;  // guards _slots
    std::map<Key, Slot> _slots;
};

}  // namespace BrickVolley::Server
