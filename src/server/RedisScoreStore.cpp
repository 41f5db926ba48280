// Pipelined hiredis commands of the boards; every value is passed as a binary-safe argument.
#include "server/RedisScoreStore.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cmath>

namespace BrickVolley::Server {

namespace {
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
    redisAppendCommandArgv(c, static_cast<int>(argv.size()), parts.data(), lengths.data());
}

// The next reply of the pipeline; nothing, with the reason, for a lost connection or an error reply.
Reply Next(redisContext* c, std::string& error) {
    void* raw = nullptr;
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

int32_t ScoreOf(const redisReply* reply) {
    double value = 0;
    const std::string text = Text(reply);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<int32_t>(std::llround(value));
}
}  // namespace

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

std::unique_ptr<RedisScoreStore> RedisScoreStore::Connect(const std::string& host, int port, std::string& error) {
    std::unique_ptr<RedisScoreStore> store(new RedisScoreStore(host, port));
    if (!store->IsHealthy(error)) return nullptr;
    return store;
}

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
        Append(c, {"ZADD", key, "GT", std::to_string(score), device});
        ++commands;
        if (period.endsAt > 0) {
            Append(c, {"EXPIREAT", key, std::to_string(period.endsAt)});
            ++commands;
        }
    }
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

std::optional<std::vector<BoardLine>> RedisScoreStore::Top(const std::string& game, const std::string& periodId,
                                                           int length, std::string& error) {
    Lease lease(*this, error);
    redisContext* c = lease.Get();
    if (!c) return std::nullopt;
    Append(c, {"ZRANGE", ScoresKey(game, periodId), "0", std::to_string(length - 1), "REV", "WITHSCORES"});
    const Reply top = Next(c, error);
    if (!top) return std::nullopt;
    std::vector<BoardLine> lines;
    for (size_t i = 0; top->type == REDIS_REPLY_ARRAY && i + 1 < top->elements; i += 2) {
        lines.push_back({Text(top->element[i]), ScoreOf(top->element[i + 1]), {}});
    }
    if (lines.empty()) return lines;
    std::vector<std::string> argv{"HMGET", NamesKey(game)};
    for (const BoardLine& line : lines) argv.push_back(line.device);
    Append(c, argv);
    const Reply names = Next(c, error);
    if (!names) return std::nullopt;
    for (size_t i = 0; names->type == REDIS_REPLY_ARRAY && i < names->elements && i < lines.size(); ++i) {
        lines[i].nickname = Text(names->element[i]);
    }
    return lines;
}

std::optional<Standing> RedisScoreStore::StandingOf(const std::string& game, const std::string& device,
                                                    const SpanPeriods& periods, std::string& error) {
    // One round trip: the nickname, then per span the score and the count strictly above it
    // (ZCOUNT over the sorted set's skip list is O(log N); equal scores share the rank). The
    // keys share the game's hash tag, so a cluster runs it on one node.
    static const std::string kScript = R"(
local out = {redis.call('HGET', KEYS[1], ARGV[1])}
for i = 2, #KEYS do
  local score = redis.call('ZSCORE', KEYS[i], ARGV[1])
  out[#out + 1] = score
  out[#out + 1] = score and redis.call('ZCOUNT', KEYS[i], '(' .. score, '+inf')
end
return out)";
    // Its SHA-1, as Redis names it: asked once, so that each call sends the name only.
    static std::mutex shaMutex;
    static std::string sha;
    Lease lease(*this, error);
    redisContext* c = lease.Get();
    if (!c) return std::nullopt;
    std::string known;
    {
        std::lock_guard lock(shaMutex);
        known = sha;
    }
    if (known.empty()) {
        Append(c, {"SCRIPT", "LOAD", kScript});
        const Reply loaded = Next(c, error);
        if (!loaded) return std::nullopt;
        known = Text(loaded.get());
        std::lock_guard lock(shaMutex);
        sha = known;
    }
    std::vector<std::string> argv{"EVALSHA", known, std::to_string(1 + periods.size()), NamesKey(game)};
    for (const SpanPeriod& period : periods) argv.push_back(ScoresKey(game, period.id));
    argv.push_back(device);
    Append(c, argv);
    Reply reply = Next(c, error);
    // A Redis that does not know the script yet (started since, or another node) is sent it whole.
    if (!reply && !c->err && error.find("NOSCRIPT") != std::string::npos) {
        argv[0] = "EVAL";
        argv[1] = kScript;
        Append(c, argv);
        reply = Next(c, error);
    }
    if (!reply) return std::nullopt;
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 1 + 2 * periods.size()) {
        error = "redis: unexpected answer to the standing script";
        return std::nullopt;
    }
    Standing standing;
    standing.nickname = Text(reply->element[0]);
    for (size_t s = 0; s < periods.size(); ++s) {
        const redisReply* score = reply->element[1 + 2 * s];
        const redisReply* above = reply->element[2 + 2 * s];
        if (score->type != REDIS_REPLY_STRING || above->type != REDIS_REPLY_INTEGER) continue;
        standing.score[s] = ScoreOf(score);
        standing.rank[s] = RankAbove(above->integer);
    }
    return standing;
}

std::string RedisScoreStore::HealthKey() { return "bv:health"; }

bool RedisScoreStore::IsHealthy(std::string& error) {
    Lease lease(*this, error);
    redisContext* c = lease.Get();
    if (!c) return false;
    // A write (refused by a full or read-only Redis) and a read.
    Append(c, {"SET", HealthKey(), "ok", "EX", "60"});
    Append(c, {"GET", HealthKey()});
    const Reply written = Next(c, error);
    if (c->err) return false;
    const Reply read = Next(c, error);
    return written && read;
}

}  // namespace BrickVolley::Server
