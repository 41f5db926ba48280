// Which day, week and month a moment falls in, as store keys, and when each of them ends.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "online/protocol/ScoreProtocol.h"

namespace BrickVolley::Server {

using SystemClock = std::chrono::system_clock;

struct SpanPeriod {
    std::string id;    // "d20261224", "w20261221" (its Monday), "m202612", "all"
    int64_t endsAt;    // Unix seconds of the period's end; 0 for all time, which never ends
};

using SpanPeriods = std::array<SpanPeriod, ScoreProtocol::kSpanCount>;

// Days start at midnight, weeks on Monday, months on the 1st: in UTC, or in the process's
// local time zone (TZ) when localTime is set.
SpanPeriods PeriodsAt(SystemClock::time_point now, bool localTime);

}  // namespace BrickVolley::Server
