// Routes of the score server. A refusal is a 4xx with a short reason and changes nothing.
#include "server/ScoreServer.h"

#include <httplib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <random>
#include <thread>

#include "online/protocol/ScoreProtocol.h"
#include "server/AddressRules.h"
#include "server/HttplibRunner.h"

namespace BrickVolley::Server {

namespace P = ScoreProtocol;

namespace {
constexpr uint64_t kDropEndedEvery = 1000;  // submissions between clean-ups of ended periods
// Told to clients in Keep-Alive; the front ends connections by their idle time, not by a count.
constexpr size_t kKeepAliveRequests = 1000;

// Returns nothing so that a handler can write return Refuse(...) and leave in one step. The body
// it sets is not empty, which is what keeps the error handler set in Route from replacing the
// reason with its generic text.
void Refuse(httplib::Response& res, int status, const std::string& reason) {
    res.status = status;
    res.set_content(reason + "\n", "text/plain");
}

// A form field (multipart or URL-encoded) or a query parameter.
std::optional<std::string> Field(const httplib::Request& req, const char* name) {
    // A multipart field wins over a parameter of the same name. A field that is present but empty
    // comes back as an empty string, not as nothing, so callers must test for both where it
    // matters.
    if (req.has_file(name)) return req.get_file_value(name).content;
    if (req.has_param(name)) return req.get_param_value(name);
    return std::nullopt;
}

// Callers pass a device that Admit has accepted, so four characters are there: a device starting
// 0a1b becomes "Player 0a1b". Devices that share those four digits share the name.
std::string DefaultNickname(const std::string& device) { return "Player " + device.substr(0, 4); }

constexpr const char* kRequestIdHeader = "X-Request-Id";
constexpr size_t kRequestIdMaxLength = 64;

// strftime knows no fractions, so the milliseconds come from the same clock reading and are
// appended by hand, padded to three digits: 7 ms past the second ends in ".007Z".
std::string UtcStamp() {
    const auto now = SystemClock::now();
    const time_t seconds = SystemClock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// A thread count of zero or below becomes one. idleTimeout is left at the default of FrontLimits,
// and Route reads it from here so that Keep-Alive promises the same time.
FrontLimits LimitsOf(const ServerConfig& config) {
    FrontLimits limits;
    limits.threads = std::max(1, config.threads);
    limits.maxBodyBytes = config.maxBodyBytes;
    limits.connectionsPerAddress = config.connectionsPerAddress;
    limits.unlimited = config.trustedProxies;
    return limits;
}

}  // namespace

// The newline is joined to the text first, so one write normally carries the whole line. When
// write takes only part of it, the loop sends the rest with the mutex still held, so no other
// caller's line gets in between.
void WriteLogLine(const std::string& line) {
    static std::mutex mutex;
    const std::string text = line + "\n";
    std::lock_guard lock(mutex);
    for (size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // Standard error that cannot be written drops the rest of the line instead of failing the
        // request being logged.
        if (written <= 0) return;
        done += static_cast<size_t>(written);
    }
}

namespace {

// A path as one word: spaces, control bytes and '%' written as %XX.
std::string LoggedPath(const std::string& path) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up compare as large values and print as two hex digits
    // instead of a sign-extended number.
    for (unsigned char c : path) {
        // The log line separates its fields by spaces, so a space or line break in a path would
        // break it up. '%' is escaped as well to keep the result unambiguous: "/a b" gives
        // "/a%20b", while a literal "%20" gives "%2520".
        if (c <= ' ' || c == '%' || c >= 0x7F) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The id goes back in a response header and into the log as one word, so only letters, digits,
// '-', '_' and '.' pass. A missing header reads as empty and fails here, which makes BeginRequest
// number the request itself.
bool IsRequestId(const std::string& id) {
    if (id.empty() || id.size() > kRequestIdMaxLength) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// When this thread's current request began (set before routing).
thread_local std::chrono::steady_clock::time_point t_requestStart;

bool IsHostHeader(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

// Members are initialised in the order the class declares them: _config and _store come first
// because the later ones read them, and the parameters themselves are already moved from. _front
// is declared after _http, so it is destroyed first and its callback never outlives the runner it
// calls.
ScoreServer::ScoreServer(ServerConfig config, std::unique_ptr<IScoreStore> store, WallClock clock)
    : _config(std::move(config)),
      _store(std::move(store)),
      _boards(*_store, _config.boardLength, _config.boardRefresh),
      _clock(std::move(clock)),
      _moreGames(_config.moreGamesFolder),
      _deviceRate(_config.devicePerMinute, _config.deviceBurst),
      _addressRate(_config.addressPerMinute, _config.addressBurst),
      _newDeviceRate(_config.newDevicesPerMinute, _config.newDeviceBurst),
      _http(std::make_unique<HttplibRunner>()),
      _front(LimitsOf(_config), [this](std::string_view request, const std::string& peer, int peerPort, bool& close) {
          return _http->Answer(request, peer, peerPort, close);
      }),
      _idPrefix(std::random_device{}()),
      _log(WriteLogLine) {
    // Runs on the constructing thread, before any address is bound, so serving starts with the
    // ended periods already handled.
    _store->DropEnded(SystemClock::to_time_t(_clock()));
    Route();
}

// A std::thread destroyed while joinable ends the process, and the clean-up still uses _store.
// Waiting with the mutex held cannot deadlock, because the clean-up thread never takes it.
ScoreServer::~ScoreServer() {
    std::lock_guard lock(_dropMutex);
    if (_drop.joinable()) _drop.join();
}

bool ScoreServer::Bind(const std::string& host, int port, std::string& error) {
    _host = host;
    if (!_front.Bind(host, port, error)) return false;
    // Read back from the front because port 0 is replaced by the port really taken. BaseUrl needs
    // the real one.
    _port = _front.Port();
    return true;
}

void ScoreServer::Run() { _front.Run(); }

void ScoreServer::Stop() { _front.Stop(); }

void ScoreServer::Route() {
    // Connections, time-outs and the thread pool are the front's; these shape the answers.
    _http->set_payload_max_length(_config.maxBodyBytes);
    _http->set_keep_alive_max_count(kKeepAliveRequests);
    // As long as the front keeps an idle connection.
    _http->set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(LimitsOf(_config).idleTimeout).count());
    // Unhandled lets routing go on. The id is on the response before any handler runs, so store
    // errors and the request log can both read it from there.
    _http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        BeginRequest(req, res);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    _http->set_logger([this](const httplib::Request& req, const httplib::Response& res) { LogRequest(req, res); });
    // Also called for the refusals the handlers wrote themselves, hence the test for a body. What
    // remains are statuses httplib set alone, such as 404 for a path without a route or 413 for a
    // body over the limit.
    _http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* reason = res.status == 413 ? "request too large" : res.status == 404 ? "not found" : "refused";
        res.set_content(std::string(reason) + "\n", "text/plain");
    });

    _http->Post(P::kScorePath, [this](const auto& req, auto& res) { PostScore(req, res); });
    _http->Post(P::kNicknamePath, [this](const auto& req, auto& res) { PostNickname(req, res); });
    _http->Get(P::kTopPath, [this](const auto& req, auto& res) { GetTop(req, res); });
    _http->Get(P::kMoreGamesPath, [this](const auto& req, auto& res) { GetMoreGames(req, res); });
    // The group catches a single path segment, which GetImage reads as matches[1]. A name
    // containing a slash matches no route.
    _http->Get(std::string(P::kImagesPath) + "([^/]+)", [this](const auto& req, auto& res) { GetImage(req, res); });
    _http->Get(P::kHealthPath, [this](const auto& req, auto& res) { GetHealth(req, res); });
}

// The address limiter is asked first, so requests with an unknown game or a malformed device are
// put to it too. The device limiters come last and see only well-formed identifiers.
bool ScoreServer::Admit(const httplib::Request& req, httplib::Response& res, const std::string& game,
                        const std::string& device) {
    const auto now = RateLimiter::Clock::now();
    const std::string address = ClientAddress(req);
    if (!_addressRate.Allow(address, now)) {
        Refuse(res, 429, "too many requests from this address");
        return false;
    }
    if (!_config.games.contains(game)) {
        Refuse(res, 400, "unknown game");
        return false;
    }
    if (!P::IsDeviceId(device)) {
        Refuse(res, 400, "device_id must be 32 lowercase hexadecimal digits");
        return false;
    }
    // Made-up device ids would pass the per-device limit; their number per address is limited too.
    // (Without a per-device limit nothing is remembered and there is nothing to pass.)
    if (_config.devicePerMinute > 0 && !_deviceRate.Knows(device) && !_newDeviceRate.Allow(address, now)) {
        Refuse(res, 429, "too many new devices from this address");
        return false;
    }
    if (!_deviceRate.Allow(device, now)) {
        Refuse(res, 429, "too many requests from this device");
        return false;
    }
    return true;
}

// Every check comes before the store is touched, so a refused submission leaves no trace on the
// boards. Missing fields are refused ahead of Admit because it needs the game and the device.
void ScoreServer::PostScore(const httplib::Request& req, httplib::Response& res) {
    const auto scoreText = Field(req, P::kFieldScore);
    const auto game = Field(req, P::kFieldGameName);
    const auto device = Field(req, P::kFieldDeviceId);
    if (!scoreText || !game || !device) return Refuse(res, 400, "score, game_name and device_id are required");
    if (!Admit(req, res, *game, *device)) return;
    const auto score = P::ParseScore(*scoreText);
    if (!score) return Refuse(res, 400, "score must be a whole number from 0 to 2147483647");
    if (*score > _config.maxScore) return Refuse(res, 400, "score is above the ceiling");

    std::string nickname = DefaultNickname(*device);
    // An empty nickname counts as not given and leaves the default in place. One that cannot be
    // normalized refuses the whole submission, score included.
    if (const auto given = Field(req, P::kFieldNickname); given && !given->empty()) {
        std::string reason;
        const auto normalized = P::NormalizeNickname(*given, &reason);
        if (!normalized) return Refuse(res, 400, reason);
        nickname = *normalized;
    }
    // One reading serves all the periods and the clean-up below, so a score sent around midnight
    // cannot be split between two days.
    const auto now = _clock();
    const SpanPeriods periods = PeriodsAt(now, _config.localTime);
    std::string error;
    if (!_store->SubmitScore(*game, *device, *score, nickname, periods, error)) {
        return StoreFailed(res, error);
    }
    // Told only after the store has taken the score, so the cache never hears of one that was not
    // saved.
    _boards.ScoreTaken(*game, periods, *score);
    // The atomic increment gives each accepted submission its own number, so exactly one thread
    // sees 1000, one sees 2000, and so on. Failed submissions have returned earlier and are not
    // counted.
    if (++_submissions % kDropEndedEvery == 0) DropEndedAside(SystemClock::to_time_t(now));
    res.set_content("ok\n", "text/plain");
}

void ScoreServer::PostNickname(const httplib::Request& req, httplib::Response& res) {
    const auto game = Field(req, P::kFieldGameName);
    const auto device = Field(req, P::kFieldDeviceId);
    const auto given = Field(req, P::kFieldNewNickname);
    if (!game || !device || !given) return Refuse(res, 400, "game_name, device_id and new_nickname are required");
    if (!Admit(req, res, *game, *device)) return;
    std::string reason;
    // Unlike in PostScore, an empty nickname gets no default here; it goes to NormalizeNickname
    // like any other.
    const auto nickname = P::NormalizeNickname(*given, &reason);
    if (!nickname) return Refuse(res, 400, reason);
    std::string error;
    if (!_store->SetNickname(*game, *device, *nickname, error)) {
        return StoreFailed(res, error);
    }
    _boards.NicknameChanged(*game, *device);
    res.set_content("ok\n", "text/plain");
}

void ScoreServer::GetTop(const httplib::Request& req, httplib::Response& res) {
    const auto game = Field(req, P::kQueryGame);
    const auto device = Field(req, P::kQueryDevice);
    if (!game || !device) return Refuse(res, 400, "game and device are required");
    if (!Admit(req, res, *game, *device)) return;
    const SpanPeriods periods = PeriodsAt(_clock(), _config.localTime);
    std::string error;
    // The entries are views into the boards' JSON, so these shared pointers must live until the
    // answer is built, even if the cache replaces a board meanwhile.
    std::array<std::shared_ptr<const BoardCache::Board>, P::kSpanCount> boards;
    std::array<std::string_view, P::kSpanCount> entries;
    for (size_t s = 0; s < P::kSpanCount; ++s) {
        // The same index picks the period and the span, so SpanPeriods must keep the order of
        // P::Span.
        boards[s] = _boards.Get(*game, periods[s], static_cast<P::Span>(s), error);
        if (!boards[s]) {
            return StoreFailed(res, error);
        }
        entries[s] = boards[s]->json;
    }
    // Asked of the store directly, not of the cache, so a player's own rank and score can be newer
    // than the boards beside them.
    const auto standing = _store->StandingOf(*game, *device, periods, error);
    if (!standing) {
        return StoreFailed(res, error);
    }
    res.set_content(P::AnswerJson(standing->nickname, entries, standing->rank, standing->score), "application/json");
}

void ScoreServer::GetMoreGames(const httplib::Request& req, httplib::Response& res) {
    const auto game = Field(req, P::kQueryGame);
    if (!game || !_config.games.contains(*game)) return Refuse(res, 400, "unknown game");
    if (!_addressRate.Allow(ClientAddress(req), RateLimiter::Clock::now())) {
        return Refuse(res, 429, "too many requests from this address");
    }
    if (_config.moreGamesFolder.empty()) return Refuse(res, 404, "no more-games list on this server");
    std::string error;
    const auto list = _moreGames.ListFor(*game, BaseUrl(req), error);
    if (!list) {
        // The client gets the same answer as when no folder is configured; only the log tells the
        // two apart.
        _log("more-games: " + error);
        return Refuse(res, 404, "no more-games list on this server");
    }
    res.set_content(list->dump(), "application/json");
}

void ScoreServer::GetImage(const httplib::Request& req, httplib::Response& res) {
    if (!_addressRate.Allow(ClientAddress(req), RateLimiter::Clock::now())) {
        return Refuse(res, 429, "too many requests from this address");
    }
    const auto image = _config.moreGamesFolder.empty() ? std::nullopt : _moreGames.Image(req.matches[1]);
    if (!image) return Refuse(res, 404, "no such image");
    res.set_content(image->first, image->second.c_str());
}

void ScoreServer::LogStoreError(const httplib::Response& res, const std::string& error) {
    _log("store error in request " + res.get_header_value(kRequestIdHeader) + ": " + error);
}

void ScoreServer::StoreFailed(httplib::Response& res, const std::string& error) {
    LogStoreError(res, error);
    Refuse(res, 503, "store unavailable");
}

// No rate limit applies here, and unlike StoreFailed the answer names the store's own reason.
void ScoreServer::GetHealth(const httplib::Request&, httplib::Response& res) {
    std::string error;
    if (!_store->IsHealthy(error)) {
        LogStoreError(res, error);
        res.status = 503;
        const nlohmann::json answer{{"status", "store unavailable"}, {"store", _store->Kind()}, {"reason", error}};
        // By default dump throws on text that is not valid UTF-8, which a store's error message
        // may contain. Replacing the bad bytes keeps the health answer coming.
        res.set_content(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
        return;
    }
    res.set_content(nlohmann::json{{"status", "ok"}, {"store", _store->Kind()}}.dump(), "application/json");
}

// The header is believed only when the direct peer is a trusted proxy. With "X, C, A" and A
// trusted, the walk from the right skips A and returns C; X, which the client could have written
// itself, is never reached.
std::string ScoreServer::ClientAddress(const httplib::Request& req) const {
    if (!_config.trustedProxies.contains(req.remote_addr)) return req.remote_addr;
    // Each proxy appends the peer it saw; the last address that is not one of ours is the client.
    std::vector<std::string> chain;
    const size_t headers = req.get_header_value_count("X-Forwarded-For");
    // Repeated headers are read in order into one chain, as if they had been a single
    // comma-separated list.
    for (size_t h = 0; h < headers; ++h) {
        const std::string header = req.get_header_value("X-Forwarded-For", h);
        std::string_view list = header;
        while (!list.empty()) {
            const size_t comma = list.find(',');
            std::string_view item = list.substr(0, comma);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            chain.emplace_back(item);
            // Without a comma the item was the whole rest, so the list is emptied and the loop
            // ends; otherwise the comma goes too.
            list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // An entry that is no address makes everything further left unreliable, so the walk stops
        // and the peer counts. The same happens when every entry is a trusted proxy.
        if (!IsIpAddress(*it)) break;
        if (!_config.trustedProxies.contains(*it)) return *it;
    }
    return req.remote_addr;
}

// The configured URL wins, then the Host header, then the bound address. The last two are always
// http, so https links need publicUrl.
std::string ScoreServer::BaseUrl(const httplib::Request& req) const {
    if (!_config.publicUrl.empty()) return _config.publicUrl;
    const std::string host = req.get_header_value("Host");
    if (IsHostHeader(host)) return "http://" + host;
    return "http://" + _host + ":" + std::to_string(_port);
}

void ScoreServer::BeginRequest(const httplib::Request& req, httplib::Response& res) {
    t_requestStart = std::chrono::steady_clock::now();
    std::string id = req.get_header_value(kRequestIdHeader);
    if (!IsRequestId(id)) {
        char text[24];
        // Eight hex digits of the process prefix, then the counter: prefix 0xab and the third
        // generated id give "000000ab00000003". Requests that bring their own id do not advance
        // the counter.
        std::snprintf(text, sizeof text, "%08x%08llx", _idPrefix, static_cast<unsigned long long>(++_requests));
        id = text;
    }
    res.set_header(kRequestIdHeader, id);
}

void ScoreServer::LogRequest(const httplib::Request& req, const httplib::Response& res) {
    std::string latency = "-";
    std::string id = res.get_header_value(kRequestIdHeader);
    // Refused before routing (a malformed request): no id and no start were taken.
    if (id.empty()) {
        id = "-";
    } else {
        char text[32];
        // Valid only on the thread that ran BeginRequest, since the start is thread-local.
        const auto elapsed = std::chrono::steady_clock::now() - t_requestStart;
        std::snprintf(text, sizeof text, "%.3fms", std::chrono::duration<double, std::milli>(elapsed).count());
        latency = text;
    }
    // The address here is the direct peer, so behind a proxy it differs from the one the rate
    // limits count.
    _log(UtcStamp() + " " + req.remote_addr + " " + req.method + " " + LoggedPath(req.path) + " " +
         std::to_string(res.status) + " " + std::to_string(res.body.size()) + " " + latency + " " + id);
}

void ScoreServer::DropEndedAside(int64_t nowSeconds) {
    std::lock_guard lock(_dropMutex);
    // A clean-up still running makes this one unnecessary; the next multiple of kDropEndedEvery
    // tries again.
    if (_dropping) return;
    // A finished thread stays joinable until joined, and assigning over it would end the process.
    // The wait is short, because clearing _dropping is the last thing the thread does.
    if (_drop.joinable()) _drop.join();
    // Set before the thread starts: set afterwards, it could overwrite the false of a quick
    // clean-up and block all later ones.
    _dropping = true;
    _drop = std::thread([this, nowSeconds] {
        _store->DropEnded(nowSeconds);
        _dropping = false;
    });
}

}  // namespace BrickVolley::Server
