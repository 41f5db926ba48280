// The boards in Redis, so that many server processes serve the same boards.
//
// Keys: one sorted set per game and period, "bv:{GAME}:scores:PERIOD" (members are device
// identifiers, ZADD GT keeps each device's best), expiring when the period ends, and one hash of
// nicknames per game, "bv:{GAME}:names". The hash tag {GAME} keeps a game's keys in one slot of a
// Redis Cluster, so the pipelines below never cross slots.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/IScoreStore.h"

struct redisContext;

namespace BrickVolley::Server {

class RedisScoreStore : public IScoreStore {
public:
    // Connects once to check the server; nothing, with the reason, when it does not answer.
    static std::unique_ptr<RedisScoreStore> Connect(const std::string& host, int port, std::string& error);
    ~RedisScoreStore() override;

    bool SubmitScore(const std::string& game, const std::string& device, int32_t score,
                     const std::string& defaultNickname, const SpanPeriods& periods, std::string& error) override;
    bool SetNickname(const std::string& game, const std::string& device, const std::string& nickname,
                     std::string& error) override;
    std::optional<std::vector<BoardLine>> Top(const std::string& game, const std::string& periodId, int length,
                                              std::string& error) override;
    std::optional<Standing> StandingOf(const std::string& game, const std::string& device, const SpanPeriods& periods,
                                       std::string& error) override;
    bool IsHealthy(std::string& error) override;
    std::string Kind() const override { return "redis"; }

    static std::string ScoresKey(const std::string& game, const std::string& periodId);
    static std::string NamesKey(const std::string& game);
    // Written and read back by the health check.
    static std::string HealthKey();

private:
    class Lease;

    RedisScoreStore(std::string host, int port) : _host(std::move(host)), _port(port) {}
    redisContext* Acquire(std::string& error);
    void Release(redisContext* context);

    std::string _host;
    int _port;
    std::mutex _mutex;                  // guards _idle
    std::vector<redisContext*> _idle;   // owned connections not in use by a request
};

}  // namespace BrickVolley::Server
