// The boards in Redis, so that many server processes serve the same boards.
//
// Keys: one sorted set per game and period, "bv:{GAME}:scores:PERIOD" (members are device
// identifiers, ZADD GT keeps each device's best), expiring when the period ends, and one hash of
// nicknames per game, "bv:{GAME}:names". The hash tag {GAME} keeps a game's keys in one slot of a
// Redis Cluster, so the pipelines below never cross slots.
//
// A single Redis and a Redis Cluster are both served: the store asks CLUSTER SLOTS at start and,
// for a cluster, sends each pipeline to the master of the game's slot, follows MOVED (reading the
// slot map again) and ASK (ASKING first), and waits for a replica to hold each write before it
// counts as done, so a master's fail-over loses no acknowledged score. Every command the store
// sends is idempotent (reads, ZADD GT, EXPIREAT, HSETNX, HSET), so a pipeline cut by a broken
// connection is sent once more on a fresh one.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "server/IScoreStore.h"

struct redisContext;
struct redisReply;

namespace BrickVolley::Server {

// Where the Redis (or one node of the cluster) listens, and the credentials it asks for.
struct RedisAddress {
    std::string host;        // for TCP
    int port = 6379;
    std::string unixSocket;  // when set, the socket file instead of host and port
    std::string user;        // empty: the default user
    std::string password;    // empty: no AUTH

    // The address as a URL with the password masked, for messages and logs.
    std::string Redacted() const;
};

// "redis://[[USER]:PASSWORD@]HOST[:PORT]" or "unix://[[USER]:PASSWORD@]/PATH" (user and password
// percent-decoded); nothing for anything else.
std::optional<RedisAddress> ParseRedisUrl(const std::string& text);

// The cluster slot of a key: CRC16 (XMODEM) of the key, or of its first non-empty {hash tag}, mod 16384.
int RedisKeySlot(const std::string& key);

class RedisScoreStore : public IScoreStore {
public:
    // Connects once to check the server and read the cluster's slot map; nothing, with the
    // reason, when it does not answer.
    static std::unique_ptr<RedisScoreStore> Connect(const RedisAddress& address, std::string& error);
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
    bool IsCluster() const { return _cluster; }

    static std::string ScoresKey(const std::string& game, const std::string& periodId);
    static std::string NamesKey(const std::string& game);
    // Written and read back by the health check.
    static std::string HealthKey();

    struct ReplyDeleter {
        void operator()(redisReply* reply) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyDeleter>;
    using Command = std::vector<std::string>;

private:
    class Lease;
    struct Node {
        std::string host;
        int port = 0;
        std::string unixSocket;
        int replicas = 0;  // replicas the cluster lists for this master
        std::string Name() const;
    };

    explicit RedisScoreStore(RedisAddress address);
    // Sends the commands (all on the slot of key) as pipelines to the slot's owner until each
    // has its reply; writes also wait for a replica in a cluster. Nothing, with the reason, on
    // an error reply or a connection that fails twice.
    std::optional<std::vector<Reply>> Run(const std::string& key, const std::vector<Command>& commands, bool writes,
                                          std::string& error);
    // Reads CLUSTER SLOTS from any node that answers; false when none does or it is no cluster.
    bool RefreshSlots(std::string& error);
    std::optional<Node> OwnerOf(int slot, std::string& error);
    // The master of that address as the slot map knows it (with its replicas).
    Node Known(const std::string& host, int port);
    bool Ping(const std::vector<Node>& nodes, std::string& error);
    redisContext* Open(const Node& node, std::string& error) const;
    redisContext* Acquire(const Node& node, std::string& error);
    void Release(const Node& node, redisContext* context);
    void DropIdle(const Node& node);

    RedisAddress _address;
    Node _seed;
    bool _cluster = false;
    // Steady milliseconds of the last read of the slot map: it is read again now and then, so a
    // replica that joined later (a failed master back) is waited for again.
    std::atomic<int64_t> _slotsReadAt{0};
    std::shared_mutex _slotsMutex;  // guards _masters and _slotOwner
    std::vector<Node> _masters;
    std::vector<int16_t> _slotOwner;  // index into _masters per slot, -1 where no master serves it
    std::mutex _mutex;                // guards _idle
    std::map<std::string, std::vector<redisContext*>> _idle;  // owned connections per node, not in use
};

}  // namespace BrickVolley::Server
