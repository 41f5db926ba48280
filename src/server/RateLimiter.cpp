// Token buckets refilled by elapsed time; the table is trimmed of keys that are full again.
#include "server/RateLimiter.h"

#include <algorithm>

namespace BrickVolley::Server {

namespace {
constexpr size_t kTrimAbove = 100000;  // keys kept before full buckets are dropped
}

// 30 per minute becomes 0.5 tokens per second. A burst below 1 is raised to 1, since a bucket that
// cannot hold a whole token would refuse everything.
RateLimiter::RateLimiter(int perMinute, int burst)
    : _perSecond(perMinute / 60.0), _burst(std::max(1, burst)) {}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    if (_perSecond <= 0) return true;
    std::lock_guard lock(_mutex);
    if (_buckets.size() > kTrimAbove) DropFull(now);
    auto [it, added] = _buckets.try_emplace(key, Bucket{_burst, now});
    Bucket& bucket = it->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // With burst 5 and 0.5 tokens per second, an empty bucket holds 2 after 4 seconds. A now
    // earlier than the last update adds nothing.
    bucket.tokens = std::min(_burst, bucket.tokens + std::max(0.0, elapsed) * _perSecond);
    bucket.updated = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

bool RateLimiter::Knows(const std::string& key) {
    std::lock_guard lock(_mutex);
    return _buckets.contains(key);
}

// The caller holds _mutex. Dropping a full bucket loses nothing, because Allow would create it
// again with the same full burst.
void RateLimiter::DropFull(Clock::time_point now) {
    std::erase_if(_buckets, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.updated).count();
        return entry.second.tokens + elapsed * _perSecond >= _burst;
    });
}

}  // namespace BrickVolley::Server
