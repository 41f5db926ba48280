// brickvolley-server's HTTP front: routes, input checks, rate limits, request logs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "server/HttpFront.h"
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
    // One line per request; standard error by default.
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
    void LogRequest(const httplib::Request& req, const httplib::Response& res);

    ServerConfig _config;
    std::unique_ptr<IScoreStore> _store;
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
    LogSink _log;
};

}  // namespace BrickVolley::Server
