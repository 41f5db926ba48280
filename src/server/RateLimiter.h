// Token buckets by key (a device, an address): a burst, then a steady number per minute.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace BrickVolley::Server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0 lets everything through.
    RateLimiter(int perMinute, int burst);

    // True, and one token taken, when the key may make a request now.
    bool Allow(const std::string& key, Clock::time_point now);
    // The key has a bucket (it was seen lately); always false when there is no limit.
    bool Knows(const std::string& key);

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    void DropFull(Clock::time_point now);

    double _perSecond;
    double _burst;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;  // keys seen lately; full ones are dropped
};

}  // namespace BrickVolley::Server
