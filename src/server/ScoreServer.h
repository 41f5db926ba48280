// brickvolley-server's HTTP front: routes, input checks, rate limits, request logs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/HttpFront.h"
#include "server/BoardCache.h"
#include "server/IScoreStore.h"
#include "server/MoreGamesFolder.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/SpanPeriods.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace BrickVolley::Server {

class HttplibRunner;
// One line on standard error in a single write, so that no other thread's line lands inside it.
void WriteLogLine(const std::string& line);

class ScoreServer {
public:
    using WallClock = std::function<SystemClock::time_point()>;
    using LogSink = std::function<void(const std::string&)>;

    // The clock decides which day, week and month a score counts for (tests set it).
    ScoreServer(ServerConfig config, std::unique_ptr<IScoreStore> store, WallClock clock = SystemClock::now);
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // Binds the address; port 0 takes a free one (see Port). False, with the reason, on failure.
    bool Bind(const std::string& host, int port, std::string& error);
    int Port() const { return _port; }
    // Serves until Stop is called from another thread (or a signal watcher).
    void Run();
    void Stop();
    // One whole line per request (time, address, method, path, status, bytes, latency, request
    // id); standard error by default, written at once so that threads never interleave.
    void SetLogSink(LogSink sink) { _log = std::move(sink); }

private:
    void Route();
    void PostScore(const httplib::Request& req, httplib::Response& res);
    void PostNickname(const httplib::Request& req, httplib::Response& res);
    void GetTop(const httplib::Request& req, httplib::Response& res);
    void GetMoreGames(const httplib::Request& req, httplib::Response& res);
    void GetImage(const httplib::Request& req, httplib::Response& res);
    void GetHealth(const httplib::Request& req, httplib::Response& res);
    // False, with the refusal written into res, when the game or device is not acceptable or
    // the caller is over its rate.
    bool Admit(const httplib::Request& req, httplib::Response& res, const std::string& game, const std::string& device);
    // The address rate limits count: the peer, or the client a trusted proxy names.
    std::string ClientAddress(const httplib::Request& req) const;
    std::string BaseUrl(const httplib::Request& req) const;
    // Before routing: the request's id (the proxy's X-Request-Id when it is sane) and its start.
    void BeginRequest(const httplib::Request& req, httplib::Response& res);
    void LogRequest(const httplib::Request& req, const httplib::Response& res);
    // A store that failed: logged with the request's id, and a 503 unless the caller answers itself.
    void LogStoreError(const httplib::Response& res, const std::string& error);
    void StoreFailed(httplib::Response& res, const std::string& error);
    // Ended periods are deleted by a thread of their own, one at a time.
    void DropEndedAside(int64_t nowSeconds);

    ServerConfig _config;
    std::unique_ptr<IScoreStore> _store;
    BoardCache _boards;
    WallClock _clock;
    MoreGamesFolder _moreGames;
    RateLimiter _deviceRate;
    RateLimiter _addressRate;
    RateLimiter _newDeviceRate;
    std::unique_ptr<HttplibRunner> _http;
    HttpFront _front;
    std::string _host;
    int _port = 0;
    std::atomic<uint64_t> _submissions{0};  // ended periods are dropped every so many
    std::atomic<uint64_t> _requests{0};     // numbers the request ids
    uint32_t _idPrefix;                     // tells this process's request ids from others'
    std::mutex _dropMutex;                  // guards _drop
    std::thread _drop;
    std::atomic<bool> _dropping{false};
    LogSink _log;
};

}  // namespace BrickVolley::Server
