// Reads of the store happen outside the lock; a change that lands during a read leaves the
// board marked for the next request to read again.
#include "server/BoardCache.h"

namespace BrickVolley::Server {

namespace {
constexpr size_t kSlotsBeforePrune = 64;
constexpr auto kForgetAfter = std::chrono::minutes(2);  // boards of periods nobody asks for
}  // namespace

std::shared_ptr<const BoardCache::Board> BoardCache::Get(const std::string& game, const SpanPeriod& period,
                                                         ScoreProtocol::Span span, std::string& error) {
    const Key key{game, period.id};
    uint64_t asOf = 0;
    {
        std::lock_guard lock(_mutex);
        const auto now = Clock::now();
        if (_slots.size() > kSlotsBeforePrune) Prune(now);
        Slot& slot = _slots[key];
        const bool current = slot.board && slot.readAsOf == slot.changes;
        if (current && now - slot.readAt < _refresh) return slot.board;
        // Only old by the clock while another request reads it: this one is a moment old.
        if (current && slot.reading > 0) return slot.board;
        ++slot.reading;
        asOf = slot.changes;
    }
    auto lines = _store.Top(game, period.id, _length, error);
    std::shared_ptr<Board> board;
    if (lines) {
        board = std::make_shared<Board>();
        for (size_t i = 0; i < lines->size(); ++i) {
            const BoardLine& line = (*lines)[i];
            // Equal scores share the rank of the first of them.
            const int32_t rank = (i > 0 && board->entries.back().score == line.score) ? board->entries.back().rank
                                                                                       : static_cast<int32_t>(i + 1);
            board->entries.push_back({rank, line.score, line.nickname});
            board->devices.push_back(line.device);
        }
        board->json = ScoreProtocol::EntriesJson(span, board->entries);
    }
    std::lock_guard lock(_mutex);
    Slot& slot = _slots[key];
    --slot.reading;
    if (board && (!slot.board || asOf >= slot.readAsOf)) {
        slot.board = board;
        slot.readAt = Clock::now();
        slot.readAsOf = asOf;
    }
    return board;
}

void BoardCache::ScoreTaken(const std::string& game, const SpanPeriods& periods, int32_t score) {
    std::lock_guard lock(_mutex);
    for (const SpanPeriod& period : periods) {
        const auto it = _slots.find({game, period.id});
        if (it == _slots.end()) continue;
        // A board being read for the first time may have been read before this score.
        if (!it->second.board) {
            Changed(it->second);
            continue;
        }
        const auto& entries = it->second.board->entries;
        // Equal to the last line may still enter: the greater device is listed first.
        if (entries.size() < static_cast<size_t>(_length) || score >= entries.back().score) Changed(it->second);
    }
}

void BoardCache::NicknameChanged(const std::string& game, const std::string& device) {
    std::lock_guard lock(_mutex);
    for (auto& [key, slot] : _slots) {
        if (key.first != game || !slot.board) continue;
        for (const std::string& listed : slot.board->devices) {
            if (listed == device) {
                Changed(slot);
                break;
            }
        }
    }
}

void BoardCache::Prune(Clock::time_point now) {
    std::erase_if(_slots, [now](const auto& item) {
        // A slot whose read failed holds no board and is forgotten too.
        return item.second.reading == 0 && (!item.second.board || now - item.second.readAt > kForgetAfter);
    });
}

}  // namespace BrickVolley::Server
