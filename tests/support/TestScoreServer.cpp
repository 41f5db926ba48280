// Test servers: the score server in a thread of the test, redis-server as a child process.
#include "support/TestScoreServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>

#include "server/RedisScoreStore.h"
#include "server/SqliteScoreStore.h"
#include "support/TestWorld.h"

extern char** environ;

namespace TestSupport {

using namespace BrickVolley::Server;

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::unique_ptr<IScoreStore> TestScoreServer::Sqlite(const std::filesystem::path& file) {
    std::string error;
    auto store = SqliteScoreStore::Open(file, error);
    if (!store) throw std::runtime_error(error);
    return store;
}

TestScoreServer::TestScoreServer(ServerConfig config, std::unique_ptr<IScoreStore> store)
    : _now(std::make_shared<std::atomic<int64_t>>(std::chrono::system_clock::now().time_since_epoch().count())),
      _logLines(std::make_shared<std::atomic<size_t>>(0)) {
    if (!store) {
        TempFolder folder;
        _ownFolder = folder.Path().string() + "-server";
        std::filesystem::create_directories(_ownFolder);
        store = Sqlite(_ownFolder / "scores.sqlite");
    }
    auto now = _now;
    _server = std::make_unique<ScoreServer>(std::move(config), std::move(store), [now] {
        return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(now->load()));
    });
    auto lines = _logLines;
    _server->SetLogSink([lines](const std::string&) { ++*lines; });
    std::string error;
    if (!_server->Bind("127.0.0.1", 0, error)) throw std::runtime_error(error);
    _thread = std::thread([this] { _server->Run(); });
}

TestScoreServer::~TestScoreServer() {
    _server->Stop();
    _thread.join();
    _server.reset();
    if (!_ownFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_ownFolder, ignored);
    }
}

std::chrono::system_clock::time_point TestScoreServer::Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return std::chrono::system_clock::from_time_t(timegm(&parts));
}

TestRedis::TestRedis() {
    _port = FreePort();
    const std::string port = std::to_string(_port);
    const char* argv[] = {"redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                          "--appendonly", "no", "--loglevel", "warning", nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "redis-server", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return;
    _pid = pid;
    // Bounded wait for it to answer.
    for (int i = 0; i < 500; ++i) {
        std::string error;
        if (RedisScoreStore::Connect("127.0.0.1", _port, error)) {
            _answered = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TestRedis::~TestRedis() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(_pid, &status, WNOHANG) == _pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, &status, 0);
}

std::unique_ptr<IScoreStore> TestRedis::Store() const {
    std::string error;
    auto store = RedisScoreStore::Connect("127.0.0.1", _port, error);
    if (!store) throw std::runtime_error(error);
    return store;
}

}  // namespace TestSupport
