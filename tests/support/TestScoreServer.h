// A score server on 127.0.0.1 for tests: an ephemeral port, a clock the test sets, and a
// redis-server of the test's own on a free port.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/IScoreStore.h"
#include "server/RedisScoreStore.h"
#include "server/ScoreServer.h"
#include "server/ServerConfig.h"
#include "support/TestWorld.h"

namespace TestSupport {

// A port nobody listens on at the moment of the call.
int FreePort();

// Starts a program found on PATH with its standard output written to the file (by default thrown
// away); its pid, or -1.
int Spawn(const std::vector<std::string>& argv, const std::string& output = "/dev/null");
// SIGTERM, then SIGKILL when the child is still there after 5 s; reaped either way.
void StopChild(int pid);

class TestScoreServer {
public:
    // Serves the given store (SQLite in a file of its own when null) until destroyed.
    explicit TestScoreServer(BrickVolley::Server::ServerConfig config = {},
                             std::unique_ptr<BrickVolley::Server::IScoreStore> store = nullptr);
    ~TestScoreServer();
    TestScoreServer(const TestScoreServer&) = delete;
    TestScoreServer& operator=(const TestScoreServer&) = delete;

    int Port() const { return _server->Port(); }
    std::string Url(const std::string& path = {}) const { return "http://127.0.0.1:" + std::to_string(Port()) + path; }
    // The moment the server's periods are taken from.
    void SetTime(std::chrono::system_clock::time_point time) { _now->store(time.time_since_epoch().count()); }
    static std::chrono::system_clock::time_point Utc(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    // The log lines the server wrote.
    size_t LogCount() const { return _logLines->load(); }

    static std::unique_ptr<BrickVolley::Server::IScoreStore> Sqlite(const std::filesystem::path& file);

private:
    std::shared_ptr<std::atomic<int64_t>> _now;
    std::shared_ptr<std::atomic<size_t>> _logLines;
    std::filesystem::path _ownFolder;  // the SQLite file's folder when the server made it
    std::unique_ptr<BrickVolley::Server::ScoreServer> _server;
    std::thread _thread;
};

// redis-server on a free port with no persistence, in a temporary folder of its own, given 5 s
// to answer, stopped (by its pid) when destroyed.
class TestRedis {
public:
    struct Options {
        std::string user;         // with password: an ACL user of its own, the default user off
        std::string password;     // requirepass (or the user's password) when set
        bool unixSocket = false;  // also listens on redis.sock in its folder
    };
    TestRedis() : TestRedis(Options{}) {}
    explicit TestRedis(Options options);
    ~TestRedis();
    TestRedis(const TestRedis&) = delete;
    TestRedis& operator=(const TestRedis&) = delete;

    // It answered on its port.
    bool Running() const { return _answered; }
    int Port() const { return _port; }
    // Its TCP address with the password it asks for.
    BrickVolley::Server::RedisAddress Address() const;
    std::string SocketPath() const;
    std::unique_ptr<BrickVolley::Server::IScoreStore> Store() const;
    // Stops it and starts it again on the same port, empty; true when it answers again.
    bool Restart();

private:
    bool Start();

    Options _options;
    std::unique_ptr<TempFolder> _folder;
    int _port = 0;
    int _pid = -1;
    bool _answered = false;
};

// Runs until the predicate holds, stepping the engine and giving the network real time;
// false after the bound.
template <class World, class Predicate>
bool StepUntil(World& world, Predicate done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace TestSupport
