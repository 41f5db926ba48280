// Notices a game that goes on without anything happening: turns that change nothing, in a row.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

namespace BrickVolley {

// What a turn can change: if none of it moves, the turn did nothing.
struct TurnState {
    int score = 0;
    int balls = 0;
    int64_t remainingHealth = 0;
    int bottomSpace = 0;
    bool operator==(const TurnState&) const = default;
};

class StallWatch {
public:
    static constexpr int kDefaultLimit = 50;

    explicit StallWatch(int limit = kDefaultLimit) : _limit(limit) {}

    // Takes the state after a turn; true once limit turns in a row have changed nothing.
    bool Observe(const TurnState& state) {
#if __GNUC__ == 12 && !defined(__clang__)
// GCC 12 false positive: the compared value of a set std::optional "may be used uninitialized".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
        _unchanged = _last && *_last == state ? _unchanged + 1 : 0;
#if __GNUC__ == 12 && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        _last = state;
        return _unchanged >= _limit;
    }
    int UnchangedTurns() const { return _unchanged; }

private:
    int _limit;
    int _unchanged = 0;               // turns in a row that changed nothing
    std::optional<TurnState> _last;  // after the previous turn
};

}  // namespace BrickVolley
