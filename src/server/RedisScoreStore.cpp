// Pipelined hiredis commands of the boards; every value is passed as a binary-safe argument.
#include "server/RedisScoreStore.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cmath>

namespace BrickVolley::Server {

namespace {
// Keeps the score boards in Redis. Each request borrows one connection through Lease, queues its
// commands with Append and then reads one reply per command with Next, which saves a round trip
// for each command. Appends and reads must match in number and order, or the next user of the
// connection would read replies meant for an earlier request. Fetch needs two rounds, because the
// second asks about the scores and devices that the first returned.
constexpr int kConnectSeconds = 2;
constexpr int kCommandSeconds = 5;

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// Sends argv as one command into the pipeline.
void Append(redisContext* c, const std::vector<std::string>& argv) {
    std::vector<const char*> parts;
    std::vector<size_t> lengths;
    for (const std::string& arg : argv) {
        parts.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    // Hiredis copies the arguments into its output buffer here, so the pointers need to last only
    // for this call. The buffer goes out when Next first asks for a reply.
    redisAppendCommandArgv(c, static_cast<int>(argv.size()), parts.data(), lengths.data());
}

// The next reply of the pipeline; nothing, with the reason, for a lost connection or an error reply.
Reply Next(redisContext* c, std::string& error) {
    void* raw = nullptr;
    // A failure here sets c->err, while an error reply below leaves it clear. Callers use that to
    // stop reading on a dead connection but to read on after one refused command.
    if (redisGetReply(c, &raw) != REDIS_OK || !raw) {
        error = c->errstr[0] ? c->errstr : "redis connection lost";
        return nullptr;
    }
    Reply reply(static_cast<redisReply*>(raw));
    if (reply->type == REDIS_REPLY_ERROR) {
        error = std::string("redis: ") + reply->str;
        return nullptr;
    }
    return reply;
}

std::string Text(const redisReply* reply) {
    return reply && reply->type == REDIS_REPLY_STRING ? std::string(reply->str, reply->len) : std::string();
}

// Scores arrive as the text of a double. Text that does not parse leaves 0, and so does a nil
// reply, so Fetch checks the reply type to tell a stored 0 from no score.
int32_t ScoreOf(const redisReply* reply) {
    double value = 0;
    const std::string text = Text(reply);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<int32_t>(std::llround(value));
}
}  // namespace

// Gives the connection back on every path out of a request. Get is null when Acquire failed, with
// the reason already in error. Copying is off because two leases would release one connection
// twice.
class RedisScoreStore::Lease {
public:
    Lease(RedisScoreStore& store, std::string& error) : _store(store), _context(store.Acquire(error)) {}
    ~Lease() {
        if (_context) _store.Release(_context);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    redisContext* Get() const { return _context; }

private:
    RedisScoreStore& _store;
    redisContext* _context;
};

// The constructor opens nothing: the PING of IsHealthy makes the first connection and leaves it
// idle for the first request.
std::unique_ptr<RedisScoreStore> RedisScoreStore::Connect(const std::string& host, int port, std::string& error) {
    std::unique_ptr<RedisScoreStore> store(new RedisScoreStore(host, port));
    if (!store->IsHealthy(error)) return nullptr;
    return store;
}

// Only idle connections are freed here, so every Lease must have ended before the store goes.
RedisScoreStore::~RedisScoreStore() {
    for (redisContext* c : _idle) redisFree(c);
}

std::string RedisScoreStore::ScoresKey(const std::string& game, const std::string& periodId) {
    return "bv:{" + game + "}:scores:" + periodId;
}

std::string RedisScoreStore::NamesKey(const std::string& game) { return "bv:{" + game + "}:names"; }

redisContext* RedisScoreStore::Acquire(std::string& error) {
    {
        std::lock_guard lock(_mutex);
        if (!_idle.empty()) {
            redisContext* c = _idle.back();
            _idle.pop_back();
            return c;
        }
    }
    // Connecting happens after the lock is let go, so a slow server delays this request and not
    // the others.
    redisContext* c = redisConnectWithTimeout(_host.c_str(), _port, timeval{kConnectSeconds, 0});
    if (!c || c->err) {
        error = "cannot reach redis at " + _host + ":" + std::to_string(_port) + (c ? std::string(": ") + c->errstr : "");
        if (c) redisFree(c);
        return nullptr;
    }
    redisSetTimeout(c, timeval{kCommandSeconds, 0});
    return c;
}

void RedisScoreStore::Release(redisContext* c) {
    // A connection that failed may hold unread replies: never reuse it.
    if (c->err) {
        redisFree(c);
        return;
    }
    std::lock_guard lock(_mutex);
    _idle.push_back(c);
}

bool RedisScoreStore::SubmitScore(const std::string& game, const std::string& device, int32_t score,
                                  const std::string& defaultNickname, const SpanPeriods& periods, std::string& error) {
    Lease lease(*this, error);
    redisContext* c = lease.Get();
    if (!c) return false;
    int commands = 0;
    for (const SpanPeriod& period : periods) {
        const std::string key = ScoresKey(game, period.id);
        // GT adds a device that is not on the board yet but replaces a score only with a higher
        // one: with 700 stored, 500 changes nothing and 900 takes its place.
        Append(c, {"ZADD", key, "GT", std::to_string(score), device});
        ++commands;
        // EXPIREAT has no effect on a missing key, so it follows the ZADD that may create it. A
        // period whose endsAt is 0 gets no expiry.
        if (period.endsAt > 0) {
            Append(c, {"EXPIREAT", key, std::to_string(period.endsAt)});
            ++commands;
        }
    }
    // HSETNX writes only when the device has no name in this game, so a nickname set through
    // SetNickname survives later submissions.
    Append(c, {"HSETNX", NamesKey(game), device, defaultNickname});
    ++commands;
    bool ok = true;
    for (int i = 0; i < commands; ++i) {
        // Every reply is read, so the connection stays in step even after an error.
        if (!Next(c, error)) ok = false;
        if (c->err) return false;
    }
    return ok;
}

bool RedisScoreStore::SetNickname(const std::string& game, const std::string& device, const std::string& nickname,
                                  std::string& error) {
    Lease lease(*this, error);
    redisContext* c = lease.Get();
    if (!c) return false;
    Append(c, {"HSET", NamesKey(game), device, nickname});
    return static_cast<bool>(Next(c, error));
}

std::optional<ScoreProtocol::Leaderboard> RedisScoreStore::Fetch(const std::string& game, const std::string& device,
                                                                 const SpanPeriods& periods, int boardLength,
                                                                 std::string& error) {
    Lease lease(*this, error);
    redisContext* c = lease.Get();
    if (!c) return std::nullopt;

    const std::string names = NamesKey(game);
    // The order of these commands fixes where replies are found: 0 is the nickname, and span s has
    // its top list at 1 + 2s and the device's own score at 2 + 2s, so span 1 uses 3 and 4.
    Append(c, {"HGET", names, device});
    for (const SpanPeriod& period : periods) {
        const std::string key = ScoresKey(game, period.id);
        // Both ends of the range are inclusive, so a boardLength of 50 asks for 0 to 49.
        Append(c, {"ZRANGE", key, "0", std::to_string(boardLength - 1), "REV", "WITHSCORES"});
        Append(c, {"ZSCORE", key, device});
    }
    std::vector<Reply> replies;
    bool ok = true;
    for (size_t i = 0; i < 1 + 2 * periods.size(); ++i) {
        replies.push_back(Next(c, error));
        if (!replies.back()) ok = false;
        if (c->err) return std::nullopt;
    }
    if (!ok) return std::nullopt;

    ScoreProtocol::Leaderboard board;
    board.nickname = Text(replies[0].get());
    std::vector<std::string> devices;  // every listed device, in board order
    for (size_t s = 0; s < periods.size(); ++s) {
        const redisReply* top = replies[1 + 2 * s].get();
        ScoreProtocol::SpanBoard& span = board.spans[s];
        for (size_t i = 0; top->type == REDIS_REPLY_ARRAY && i + 1 < top->elements; i += 2) {
            const int32_t score = ScoreOf(top->element[i + 1]);
            const int32_t position = static_cast<int32_t>(i / 2 + 1);
            // Equal scores share a rank and the next lower score skips ahead: 900, 900, 700 get
            // ranks 1, 1, 3.
            const int32_t rank =
                (!span.entries.empty() && span.entries.back().score == score) ? span.entries.back().rank : position;
            span.entries.push_back({rank, score, {}});
            devices.push_back(Text(top->element[i]));
        }
        if (const redisReply* own = replies[2 + 2 * s].get(); own->type == REDIS_REPLY_STRING) {
            span.userScore = ScoreOf(own);
        }
    }

    int commands = 0;
    for (size_t s = 0; s < periods.size(); ++s) {
        // A span without a score for this device queues no ZCOUNT. The same test guards the
        // reading loop below, and the two must stay alike, or next would point at another span's
        // reply.
        if (board.spans[s].userScore == 0 && replies[2 + 2 * s]->type != REDIS_REPLY_STRING) continue;
        // The opening bracket makes the bound exclusive, so only better scores count: a device
        // with 700 behind 900 and 900 gets 2.
        Append(c, {"ZCOUNT", ScoresKey(game, periods[s].id), "(" + std::to_string(board.spans[s].userScore), "+inf"});
        ++commands;
    }
    // Redis rejects an HMGET without fields, so boards with no entries skip it.
    if (!devices.empty()) {
        std::vector<std::string> argv{"HMGET", names};
        argv.insert(argv.end(), devices.begin(), devices.end());
        Append(c, argv);
        ++commands;
    }
    std::vector<Reply> second;
    for (int i = 0; i < commands; ++i) {
        second.push_back(Next(c, error));
        if (!second.back()) ok = false;
        if (c->err) return std::nullopt;
    }
    if (!ok) return std::nullopt;

    size_t next = 0;
    for (size_t s = 0; s < periods.size(); ++s) {
        if (board.spans[s].userScore == 0 && replies[2 + 2 * s]->type != REDIS_REPLY_STRING) continue;
        board.spans[s].userRank = RankAbove(second[next++]->integer);
    }
    if (!devices.empty()) {
        // HMGET was queued last, so its reply follows the ZCOUNT ones. It holds one element per
        // requested device, repeats included, and d walks the spans in the order that filled
        // devices.
        const redisReply* nicknames = second[next].get();
        size_t d = 0;
        for (ScoreProtocol::SpanBoard& span : board.spans) {
            for (ScoreProtocol::BoardEntry& entry : span.entries) {
                if (nicknames->type == REDIS_REPLY_ARRAY && d < nicknames->elements) entry.nickname = Text(nicknames->element[d]);
                ++d;
            }
        }
    }
    return board;
}

bool RedisScoreStore::IsHealthy(std::string& error) {
    Lease lease(*this, error);
    redisContext* c = lease.Get();
    if (!c) return false;
    Append(c, {"PING"});
    return static_cast<bool>(Next(c, error));
}

}  // namespace BrickVolley::Server
