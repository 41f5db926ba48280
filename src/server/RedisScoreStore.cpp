// Pipelined hiredis commands of the boards; every value is passed as a binary-safe argument.
#include "server/RedisScoreStore.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <numeric>

#include "server/AddressRules.h"

namespace BrickVolley::Server {

namespace {
constexpr int kConnectSeconds = 2;
constexpr int kCommandSeconds = 5;
// Redis Cluster divides its keys among this many hash slots, numbered 0 to 16383.
constexpr int kSlots = 16384;
// A slot being moved can send a command once to its old owner, once to the new one with ASKING,
// and once more after a MOVED; a few more rounds cover a map read in mid-change.
constexpr int kMaxRounds = 5;
// How long a write waits for a replica of its master before it is refused.
const std::string kReplicaWaitMs = "1000";
constexpr int64_t kSlotsMaxAgeMs = 10000;

// The steady clock keeps the age of the slot map right when the wall clock is changed.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using Reply = RedisScoreStore::Reply;
using Command = RedisScoreStore::Command;

// Sends argv as one command into the pipeline.
void Append(redisContext* c, const Command& argv) {
    // These arrays only point into argv. That is enough, because hiredis copies the formatted
    // command into its output buffer before the call returns; the explicit lengths let an argument
    // hold spaces or zero bytes.
    std::vector<const char*> parts;
    std::vector<size_t> lengths;
    for (const std::string& arg : argv) {
        parts.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    redisAppendCommandArgv(c, static_cast<int>(argv.size()), parts.data(), lengths.data());
}

// The next reply of the pipeline (error replies included); nothing when the connection broke.
Reply Read(redisContext* c) {
    void* raw = nullptr;
    // This call also sends what Append has buffered, then blocks until a whole reply is in. Each
    // appended command needs exactly one Read, or the next user of the connection would get a
    // leftover reply.
    if (redisGetReply(c, &raw) != REDIS_OK || !raw) return nullptr;
    return Reply(static_cast<redisReply*>(raw));
}

// Nil, any other type and a null pointer give an empty string; a device without a nickname shows
// up this way.
std::string Text(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_ERROR ||
                     reply->type == REDIS_REPLY_STATUS)
               ? std::string(reply->str, reply->len)
               : std::string();
}

std::string Lost(const redisContext* c) { return c->errstr[0] ? c->errstr : "redis connection lost"; }

// Redis sends sorted-set scores as the text of a double, hence the parse as double and the
// rounding. Text that is no number leaves 0.
int32_t ScoreOf(const redisReply* reply) {
    double value = 0;
    const std::string text = Text(reply);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<int32_t>(std::llround(value));
}

// Undoes percent-encoding: "p%40ss" becomes "p@ss". A '%' with fewer than two characters after it
// clears ok, which is never set back to true here, so one flag can serve several calls.
std::string Decode(const std::string& text, bool& ok) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        int value = 0;
        if (i + 2 >= text.size() ||
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr != text.data() + i + 3) {
            ok = false;
            return {};
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// The CRC-16 that Redis Cluster prescribes for key slots, worked bit by bit with the high bit
// first. It must agree with the servers, or commands would go to the wrong node and be redirected.
uint16_t Crc16(const std::string& data) {
    uint16_t crc = 0;
    for (const unsigned char byte : data) {
        crc ^= static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// "MOVED 3999 127.0.0.1:6381" or "ASK ...": the node named at the end.
std::optional<std::pair<std::string, int>> RedirectTarget(const std::string& text) {
    // Searching from the end keeps the colons of an IPv6 host: "MOVED 3999 ::1:6381" gives "::1"
    // and 6381.
    const size_t space = text.rfind(' ');
    const size_t colon = text.rfind(':');
    if (space == std::string::npos || colon == std::string::npos || colon < space) return std::nullopt;
    const auto port = ParsePort(text.substr(colon + 1));
    if (!port) return std::nullopt;
    return std::make_pair(text.substr(space + 1, colon - space - 1), *port);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

// This frees the nested elements too, so a raw element pointer is valid only as long as its Reply
// lives.
void RedisScoreStore::ReplyDeleter::operator()(redisReply* reply) const { freeReplyObject(reply); }

std::string RedisAddress::Redacted() const {
    const std::string credentials = password.empty() ? (user.empty() ? "" : user + "@") : user + ":***@";
    if (!unixSocket.empty()) return "unix://" + credentials + unixSocket;
    return "redis://" + credentials + host + ":" + std::to_string(port);
}

std::optional<RedisAddress> ParseRedisUrl(const std::string& text) {
    const bool unix = StartsWith(text, "unix://");
    if (!unix && !StartsWith(text, "redis://")) return std::nullopt;
    std::string rest = text.substr(unix ? 7 : 8);
    RedisAddress address;
    // The password may hold '@' when not encoded: the last '@' ends it.
    if (const size_t at = rest.rfind('@'); at != std::string::npos && (!unix || at < rest.find('/'))) {
        const std::string credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        // The first colon ends the user, so later colons belong to the password, while a user
        // containing one must write it as %3A. ":secret@" gives a password without a user.
        const size_t colon = credentials.find(':');
        bool ok = true;
        address.user = Decode(credentials.substr(0, colon), ok);
        if (colon != std::string::npos) address.password = Decode(credentials.substr(colon + 1), ok);
        // A colon with nothing after it is refused rather than read as no password.
        if (!ok || (colon != std::string::npos && address.password.empty())) return std::nullopt;
    }
    if (unix) {
        // The socket path must be absolute and must not end as a directory does.
        if (rest.size() < 2 || rest[0] != '/' || rest.back() == '/') return std::nullopt;
        address.unixSocket = rest;
        return address;
    }
    const size_t colon = rest.rfind(':');
    // Without a colon the whole rest is the host, and the port keeps the default of RedisAddress.
    address.host = rest.substr(0, colon);
    if (colon != std::string::npos) {
        const auto port = ParsePort(rest.substr(colon + 1));
        if (!port) return std::nullopt;
        address.port = *port;
    }
    if (address.host.empty() || address.host.find_first_of("/@?# ") != std::string::npos) return std::nullopt;
    return address;
}

// Only the text between the first '{' and the next '}' is hashed, if there is any, as Redis
// Cluster does. "bv:{abc}:names" and "bv:{abc}:scores:x" both hash "abc" and share a slot; a key
// with "{}" is hashed whole.
int RedisKeySlot(const std::string& key) {
    const size_t open = key.find('{');
    if (open != std::string::npos) {
        const size_t close = key.find('}', open + 1);
        if (close != std::string::npos && close > open + 1) return Crc16(key.substr(open + 1, close - open - 1)) % kSlots;
    }
    return Crc16(key) % kSlots;
}

// This name is also the key of the idle connections and the way two nodes are compared.
std::string RedisScoreStore::Node::Name() const {
    return unixSocket.empty() ? host + ":" + std::to_string(port) : unixSocket;
}

// Holds one connection for a scope and hands it to Release on every way out. Get is null when none
// could be opened, with the reason in error. All replies must be read before the scope ends,
// unless the connection failed.
class RedisScoreStore::Lease {
public:
    Lease(RedisScoreStore& store, const Node& node, std::string& error)
        : _store(store), _node(node), _context(store.Acquire(node, error)) {}
    ~Lease() {
        if (_context) _store.Release(_node, _context);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    redisContext* Get() const { return _context; }

private:
    RedisScoreStore& _store;
    Node _node;
    redisContext* _context;
};

RedisScoreStore::RedisScoreStore(RedisAddress address) : _address(std::move(address)) {
    _seed.host = _address.host;
    _seed.port = _address.port;
    _seed.unixSocket = _address.unixSocket;
}

std::unique_ptr<RedisScoreStore> RedisScoreStore::Connect(const RedisAddress& address, std::string& error) {
    std::unique_ptr<RedisScoreStore> store(new RedisScoreStore(address));
    {
        // The enclosing block gives the connection back before RefreshSlots, which can then take
        // it from the idle list instead of opening another.
        Lease lease(*store, store->_seed, error);
        redisContext* c = lease.Get();
        if (!c) return nullptr;
        Append(c, {"CLUSTER", "SLOTS"});
        const Reply slots = Read(c);
        if (!slots) {
            error = "redis at " + store->_seed.Name() + ": " + Lost(c);
            return nullptr;
        }
        // An error reply (cluster support disabled) means a single Redis.
        store->_cluster = slots->type != REDIS_REPLY_ERROR;
    }
    // The slot map has to come first: the health check goes through Run, which finds no owner for
    // any slot while the map is empty.
    if (store->_cluster && !store->RefreshSlots(error)) return nullptr;
    if (!store->IsHealthy(error)) return nullptr;
    return store;
}

RedisScoreStore::~RedisScoreStore() {
    // Only idle connections are listed here, so no Lease may outlive the store.
    for (auto& [name, contexts] : _idle) {
        for (redisContext* c : contexts) redisFree(c);
    }
}

std::string RedisScoreStore::ScoresKey(const std::string& game, const std::string& periodId) {
    // The braces make the game the hash tag, so its boards and its nicknames share one slot. Run
    // depends on this when it sends a whole batch to the node of a single key.
    return "bv:{" + game + "}:scores:" + periodId;
}

std::string RedisScoreStore::NamesKey(const std::string& game) { return "bv:{" + game + "}:names"; }

redisContext* RedisScoreStore::Open(const Node& node, std::string& error) const {
    redisContext* c = node.unixSocket.empty()
                          ? redisConnectWithTimeout(node.host.c_str(), node.port, timeval{kConnectSeconds, 0})
                          : redisConnectUnixWithTimeout(node.unixSocket.c_str(), timeval{kConnectSeconds, 0});
    // After a failed connect hiredis still returns a context, which carries the reason and has to
    // be freed; null comes only when it could not allocate one.
    if (!c || c->err) {
        error = "cannot reach redis at " + node.Name() + (c ? std::string(": ") + c->errstr : "");
        if (c) redisFree(c);
        return nullptr;
    }
    // This limits every later read and write. It has to stay above kReplicaWaitMs, or a WAIT that
    // uses its full time would look like a broken connection.
    redisSetTimeout(c, timeval{kCommandSeconds, 0});
    if (!_address.password.empty()) {
        // AUTH with one argument logs in as the default user; the form with two names the user.
        if (_address.user.empty()) {
            Append(c, {"AUTH", _address.password});
        } else {
            Append(c, {"AUTH", _address.user, _address.password});
        }
        const Reply reply = Read(c);
        if (!reply || reply->type == REDIS_REPLY_ERROR) {
            error = "redis at " + node.Name() + " refused the login: " + (reply ? Text(reply.get()) : Lost(c));
            redisFree(c);
            return nullptr;
        }
    }
    return c;
}

redisContext* RedisScoreStore::Acquire(const Node& node, std::string& error) {
    {
        // The lock covers only the idle list. Open runs after it is released, so a node that is
        // slow to connect does not hold up threads using other nodes.
        std::lock_guard lock(_mutex);
        auto& idle = _idle[node.Name()];
        if (!idle.empty()) {
            redisContext* c = idle.back();
            idle.pop_back();
            return c;
        }
    }
    return Open(node, error);
}

void RedisScoreStore::Release(const Node& node, redisContext* c) {
    // A connection that failed may hold unread replies: never reuse it.
    if (c->err) {
        redisFree(c);
        return;
    }
    std::lock_guard lock(_mutex);
    _idle[node.Name()].push_back(c);
}

void RedisScoreStore::DropIdle(const Node& node) {
    // One broken connection means the server went away: its idle siblings are dead as well.
    std::vector<redisContext*> dead;
    {
        std::lock_guard lock(_mutex);
        // The list is emptied under the lock and freed outside it. Connections on lease are not in
        // it; Release frees those that failed.
        dead.swap(_idle[node.Name()]);
    }
    for (redisContext* c : dead) redisFree(c);
}

bool RedisScoreStore::RefreshSlots(std::string& error) {
    // The masters are copied because the lock must not be held over network calls, and because
    // taking _slotsMutex exclusively below while still sharing it would deadlock.
    std::vector<Node> candidates;
    {
        std::shared_lock lock(_slotsMutex);
        candidates = _masters;
    }
    // The seed comes last, so the map can still be read from a known master when the configured
    // address is down. The first usable answer wins, and until then the old map stays in use.
    candidates.push_back(_seed);
    for (const Node& asked : candidates) {
        Lease lease(*this, asked, error);
        redisContext* c = lease.Get();
        if (!c) continue;
        Append(c, {"CLUSTER", "SLOTS"});
        const Reply reply = Read(c);
        if (!reply) {
            error = "redis at " + asked.Name() + ": " + Lost(c);
            DropIdle(asked);
            continue;
        }
        if (reply->type != REDIS_REPLY_ARRAY) {
            error = "redis at " + asked.Name() + " sent no slot map: " + Text(reply.get());
            continue;
        }
        std::vector<Node> masters;
        // -1 marks a slot that no range covers; OwnerOf reports it as an error.
        std::vector<int16_t> owner(kSlots, -1);
        for (size_t r = 0; r < reply->elements; ++r) {
            const redisReply* range = reply->element[r];
            // A range is its first slot, its last slot, the master and then the replicas, and each
            // node starts with address and port. A range of another shape is skipped, leaving its
            // slots at -1.
            if (range->type != REDIS_REPLY_ARRAY || range->elements < 3 || range->element[2]->type != REDIS_REPLY_ARRAY ||
                range->element[2]->elements < 2) {
                continue;
            }
            const redisReply* master = range->element[2];
            Node node;
            // An empty address means the node that was asked.
            node.host = Text(master->element[0]);
            // A node asked through a unix socket is on this machine, so the loopback address with
            // the port from the reply reaches it.
            if (node.host.empty()) node.host = asked.unixSocket.empty() ? asked.host : "127.0.0.1";
            node.port = static_cast<int>(master->element[1]->integer);
            // Three elements are the two slots and the master: a range of 5 has 2 replicas.
            node.replicas = static_cast<int>(range->elements) - 3;
            size_t index = 0;
            while (index < masters.size() && masters[index].Name() != node.Name()) ++index;
            // A master with several ranges is stored once. When it is new, index equals the old
            // size and so points at the entry just added.
            if (index == masters.size()) masters.push_back(node);
            // The clamp keeps the index inside owner whatever numbers the reply holds.
            const long long first = std::clamp<long long>(range->element[0]->integer, 0, kSlots - 1);
            const long long last = std::clamp<long long>(range->element[1]->integer, 0, kSlots - 1);
            for (long long slot = first; slot <= last; ++slot) owner[slot] = static_cast<int16_t>(index);
        }
        if (masters.empty()) {
            error = "redis at " + asked.Name() + " serves no slot";
            continue;
        }
        // Both tables change under one lock because the numbers in _slotOwner are positions in
        // _masters; a reader must never see one new and the other old.
        std::unique_lock lock(_slotsMutex);
        _masters = std::move(masters);
        _slotOwner = std::move(owner);
        _slotsReadAt = SteadyMs();
        return true;
    }
    return false;
}

std::optional<RedisScoreStore::Node> RedisScoreStore::OwnerOf(int slot, std::string& error) {
    // A single Redis holds every slot. The node is returned as a copy, so it stays valid when
    // another thread replaces the map.
    if (!_cluster) return _seed;
    std::shared_lock lock(_slotsMutex);
    if (_slotOwner.empty() || _slotOwner[slot] < 0) {
        error = "no redis cluster node serves slot " + std::to_string(slot);
        return std::nullopt;
    }
    return _masters[_slotOwner[slot]];
}

// A redirection names only host and port. The matching entry of the map adds the replica count, by
// which Run decides whether to send WAIT.
RedisScoreStore::Node RedisScoreStore::Known(const std::string& host, int port) {
    Node node;
    node.host = host;
    node.port = port;
    std::shared_lock lock(_slotsMutex);
    for (const Node& master : _masters) {
        if (master.Name() == node.Name()) return master;
    }
    return node;
}

std::optional<std::vector<Reply>> RedisScoreStore::Run(const std::string& key, const std::vector<Command>& commands,
                                                       bool writes, std::string& error) {
    // This one key picks the node for the whole batch, so the keys of all commands must share its
    // slot.
    const int slot = RedisKeySlot(key);
    // The exchange stamps the new time before the map is read, so after a failed read this check
    // waits another kSlotsMaxAgeMs before trying again.
    if (int64_t readAt = _slotsReadAt; _cluster && SteadyMs() - readAt > kSlotsMaxAgeMs &&
                                       _slotsReadAt.compare_exchange_strong(readAt, SteadyMs())) {
        // One request reads the map; the others go on with the one they have.
        std::string ignored;
        RefreshSlots(ignored);
    }
    std::optional<Node> target = OwnerOf(slot, error);
    if (!target) return std::nullopt;
    std::vector<Reply> replies(commands.size());
    // pending holds the positions of commands still without an answer. If the second of three is
    // redirected, replies 0 and 2 are filled and pending becomes {1}, so the result keeps the
    // order of commands.
    std::vector<size_t> pending(commands.size());
    std::iota(pending.begin(), pending.end(), 0);
    bool asking = false;
    bool retried = false;
    for (int round = 0; round < kMaxRounds && !pending.empty(); ++round) {
        // WAIT counts replicas that have the writes of its own connection, so it must go last in
        // the same pipeline as those writes.
        const bool wait = writes && _cluster && target->replicas > 0;
        std::vector<Reply> got;
        Reply waited;
        bool broken = true;
        {
            // The inner block returns the connection before DropIdle or RefreshSlots runs below.
            Lease lease(*this, *target, error);
            if (redisContext* c = lease.Get()) {
                for (size_t i : pending) {
                    // ASKING holds for the next command only, so one goes before each, and its own
                    // reply is read and dropped below.
                    if (asking) Append(c, {"ASKING"});
                    Append(c, commands[i]);
                }
                if (wait) Append(c, {"WAIT", "1", kReplicaWaitMs});
                broken = false;
                // Replies come in the order of the commands. An error reply still counts as an
                // answer here; only a lost connection sets broken.
                for (size_t n = 0; n < pending.size() && !broken; ++n) {
                    if (asking && !Read(c)) broken = true;
                    if (!broken) got.push_back(Read(c));
                    if (!broken && !got.back()) broken = true;
                }
                if (!broken && wait) broken = !(waited = Read(c));
                if (broken) error = "redis at " + target->Name() + ": " + Lost(c);
            }
        }
        if (broken) {
            // The connection may have failed after Redis ran some commands, and all of pending is
            // sent again. That suits commands which leave the same state when run twice, as ZADD
            // GT, HSETNX and EXPIREAT do.
            DropIdle(*target);
            if (retried) return std::nullopt;
            retried = true;
            // The owner may have failed over: ask the cluster where the slot lives now.
            std::string ignored;
            if (_cluster && RefreshSlots(ignored)) {
                target = OwnerOf(slot, error);
                if (!target) return std::nullopt;
            }
            asking = false;
            // A lost connection does not use up a redirection round. The loop still ends, because
            // retried allows this only once per call.
            --round;
            continue;
        }
        std::vector<size_t> redirected;
        std::optional<std::pair<std::string, int>> to;
        bool moved = false;
        for (size_t n = 0; n < pending.size(); ++n) {
            if (got[n]->type == REDIS_REPLY_ERROR) {
                const std::string text = Text(got[n].get());
                const bool isMoved = StartsWith(text, "MOVED ");
                // Any other error gives up the whole batch, though the commands beside it may
                // already have taken effect. Without a cluster, a redirection is an ordinary error
                // too.
                if (_cluster && (isMoved || StartsWith(text, "ASK ")) && (to = RedirectTarget(text))) {
                    moved = moved || isMoved;
                    redirected.push_back(pending[n]);
                    continue;
                }
                error = "redis: " + text;
                return std::nullopt;
            }
            replies[pending[n]] = std::move(got[n]);
        }
        // A batch that was redirected whole wrote nothing here, so its count says nothing. Below 1
        // means that no replica confirmed in time; the master keeps the write even though the
        // caller is told it failed.
        if (wait && redirected.size() < pending.size() && waited->type == REDIS_REPLY_INTEGER && waited->integer < 1) {
            // The map may list a replica that is gone; the next write reads it again.
            std::string ignored;
            RefreshSlots(ignored);
            error = "redis at " + target->Name() + ": no replica took the write in time";
            return std::nullopt;
        }
        pending = std::move(redirected);
        if (pending.empty()) break;
        // MOVED is lasting, so the map is read again, and before Known so that the new owner's
        // replica count is there. ASK concerns this one try during a move, so the map stays as it
        // is.
        if (moved) {
            std::string ignored;
            RefreshSlots(ignored);
        }
        target = Known(to->first, to->second);
        asking = !moved;
    }
    if (!pending.empty()) {
        error = "redis: slot " + std::to_string(slot) + " still moving after " + std::to_string(kMaxRounds) + " redirections";
        return std::nullopt;
    }
    return replies;
}

bool RedisScoreStore::SubmitScore(const std::string& game, const std::string& device, int32_t score,
                                  const std::string& defaultNickname, const SpanPeriods& periods, std::string& error) {
    std::vector<Command> commands;
    for (const SpanPeriod& period : periods) {
        const std::string key = ScoresKey(game, period.id);
        // GT updates a member only when the new score is greater and still adds a missing one: a
        // device at 500 keeps 500 when 400 arrives.
        commands.push_back({"ZADD", key, "GT", std::to_string(score), device});
        // This must follow ZADD, which may have just created the key: EXPIREAT does nothing on a
        // key that does not exist. A period with endsAt 0 never expires.
        if (period.endsAt > 0) commands.push_back({"EXPIREAT", key, std::to_string(period.endsAt)});
    }
    // HSETNX writes only when the field is missing, so a chosen nickname is never replaced by the
    // default.
    commands.push_back({"HSETNX", NamesKey(game), device, defaultNickname});
    return Run(NamesKey(game), commands, true, error).has_value();
}

bool RedisScoreStore::SetNickname(const std::string& game, const std::string& device, const std::string& nickname,
                                  std::string& error) {
    return Run(NamesKey(game), {{"HSET", NamesKey(game), device, nickname}}, true, error).has_value();
}

std::optional<std::vector<BoardLine>> RedisScoreStore::Top(const std::string& game, const std::string& periodId,
                                                           int length, std::string& error) {
    const std::string names = NamesKey(game);
    // The end position is inclusive, so a length of 10 asks for 0 to 9. The length must be at
    // least 1, since an end of -1 means the whole board. REV also reverses the order of equal
    // scores, which puts the greater device first.
    const auto top = Run(names, {{"ZRANGE", ScoresKey(game, periodId), "0", std::to_string(length - 1), "REV", "WITHSCORES"}},
                         false, error);
    if (!top) return std::nullopt;
    const redisReply* board = (*top)[0].get();
    std::vector<BoardLine> lines;
    // WITHSCORES gives a flat list of device, score, device, score, hence the steps of two.
    for (size_t i = 0; board->type == REDIS_REPLY_ARRAY && i + 1 < board->elements; i += 2) {
        lines.push_back({Text(board->element[i]), ScoreOf(board->element[i + 1]), {}});
    }
    // An empty board is a valid answer, and HMGET needs at least one field.
    if (lines.empty()) return lines;
    Command argv{"HMGET", names};
    for (const BoardLine& line : lines) argv.push_back(line.device);
    const auto nicknames = Run(names, {argv}, false, error);
    if (!nicknames) return std::nullopt;
    const redisReply* found = (*nicknames)[0].get();
    // HMGET answers in the order of its fields, with nil for a missing one, so position i belongs
    // to line i.
    for (size_t i = 0; found->type == REDIS_REPLY_ARRAY && i < found->elements && i < lines.size(); ++i) {
        lines[i].nickname = Text(found->element[i]);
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
    const std::string names = NamesKey(game);
    std::string known;
    {
        // The lock is not held while Redis is asked. Two first calls may both load the script,
        // which does no harm because the same text has the same SHA-1.
        std::lock_guard lock(shaMutex);
        known = sha;
    }
    if (known.empty()) {
        const auto loaded = Run(names, {{"SCRIPT", "LOAD", kScript}}, false, error);
        if (!loaded) return std::nullopt;
        known = Text((*loaded)[0].get());
        std::lock_guard lock(shaMutex);
        sha = known;
    }
    // The number tells Redis how many of the following arguments are keys: the nickname hash and
    // one board per period, so 4 for three periods. The device comes after them as ARGV[1].
    Command argv{"EVALSHA", known, std::to_string(1 + periods.size()), names};
    for (const SpanPeriod& period : periods) argv.push_back(ScoresKey(game, period.id));
    argv.push_back(device);
    auto replies = Run(names, {argv}, false, error);
    // A node that does not know the script yet (restarted since, or another master) is sent it whole.
    if (!replies && error.find("NOSCRIPT") != std::string::npos) {
        // EVAL takes its arguments in the same places, so only the first two change. It also
        // leaves the script cached on that node, where the next EVALSHA finds it.
        argv[0] = "EVAL";
        argv[1] = kScript;
        replies = Run(names, {argv}, false, error);
    }
    if (!replies) return std::nullopt;
    const redisReply* reply = (*replies)[0].get();
    // One nickname and two values per period: 7 elements for three periods. A missing score is
    // false in Lua rather than nil, so it keeps its place in the array and arrives as a nil reply.
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 1 + 2 * periods.size()) {
        error = "redis: unexpected answer to the standing script";
        return std::nullopt;
    }
    Standing standing;
    standing.nickname = Text(reply->element[0]);
    for (size_t s = 0; s < periods.size(); ++s) {
        const redisReply* score = reply->element[1 + 2 * s];
        const redisReply* above = reply->element[2 + 2 * s];
        // Without a score both values are nil, and the span keeps its 0 and 0.
        if (score->type != REDIS_REPLY_STRING || above->type != REDIS_REPLY_INTEGER) continue;
        standing.score[s] = ScoreOf(score);
        standing.rank[s] = RankAbove(above->integer);
    }
    return standing;
}

std::string RedisScoreStore::HealthKey() { return "bv:health"; }

bool RedisScoreStore::Ping(const std::vector<Node>& nodes, std::string& error) {
    for (const Node& node : nodes) {
        bool answered = false;
        // A broken idle connection gets one fresh try.
        for (int attempt = 0; attempt < 2 && !answered; ++attempt) {
            Lease lease(*this, node, error);
            redisContext* c = lease.Get();
            // No connection here means that opening a new one has just failed, so a second attempt
            // is not made.
            if (!c) break;
            Append(c, {"PING"});
            const Reply reply = Read(c);
            if (!reply) {
                error = "redis at " + node.Name() + ": " + Lost(c);
                // This empties the idle list, so the next attempt has to open a new connection.
                DropIdle(node);
                continue;
            }
            if (reply->type == REDIS_REPLY_ERROR) {
                error = "redis at " + node.Name() + ": " + Text(reply.get());
                break;
            }
            answered = true;
        }
        if (!answered) return false;
    }
    return true;
}

bool RedisScoreStore::IsHealthy(std::string& error) {
    if (_cluster) {
        // Every master must answer, or some games' boards are gone; a failed master may have
        // been replaced since the map was read.
        const auto masters = [this] {
            std::shared_lock lock(_slotsMutex);
            return _masters;
        };
        std::string ignored;
        // The lambda returns a copy, so no lock is held during the pings. The second Ping runs
        // only if the map could be read again, and it asks the masters of the new map; a failed
        // refresh leaves the reason from the first Ping in error.
        if (!Ping(masters(), error) && !(RefreshSlots(ignored) && Ping(masters(), error))) return false;
    }
    // A write (refused by a full or read-only Redis) and a read.
    const auto answers = Run(HealthKey(), {{"SET", HealthKey(), "ok", "EX", "60"}, {"GET", HealthKey()}}, true, error);
    // Run returns nothing on any error reply, so a value means that both commands were accepted.
    // In a cluster this probe tests the one master that owns the key's slot, and waits for a
    // replica where the map lists one.
    return answers.has_value();
}

}  // namespace BrickVolley::Server
