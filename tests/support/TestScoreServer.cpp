// Test servers: the score server in a thread of the test, redis-server as a child process.
#include "support/TestScoreServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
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

int Spawn(const std::vector<std::string>& args, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

void StopChild(int pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

TestRedis::TestRedis(Options options) : _options(std::move(options)), _folder(std::make_unique<TempFolder>()) {
    _port = FreePort();
    _answered = Start();
}

bool TestRedis::Start() {
    std::vector<std::string> argv{"redis-server", "--port", std::to_string(_port), "--bind", "127.0.0.1",
                                  "--dir", _folder->Path().string(), "--save", "", "--appendonly", "no",
                                  "--loglevel", "warning"};
    if (!_options.user.empty()) {
        argv.insert(argv.end(), {"--user", "default", "off", "--user", _options.user, "on", ">" + _options.password, "~*", "&*", "+@all"});
    } else if (!_options.password.empty()) {
        argv.insert(argv.end(), {"--requirepass", _options.password});
    }
    if (_options.unixSocket) argv.insert(argv.end(), {"--unixsocket", SocketPath(), "--unixsocketperm", "700"});
    _pid = Spawn(argv);
    if (_pid <= 0) return false;
    // Bounded wait for it to answer.
    for (int i = 0; i < 500; ++i) {
        std::string error;
        if (RedisScoreStore::Connect(Address(), error)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool TestRedis::Restart() {
    StopChild(_pid);
    _pid = -1;
    _answered = Start();
    return _answered;
}

TestRedis::~TestRedis() { StopChild(_pid); }

RedisAddress TestRedis::Address() const {
    RedisAddress address;
    address.host = "127.0.0.1";
    address.port = _port;
    address.user = _options.user;
    address.password = _options.password;
    return address;
}

std::string TestRedis::SocketPath() const { return (_folder->Path() / "redis.sock").string(); }

std::unique_ptr<IScoreStore> TestRedis::Store() const {
    std::string error;
    auto store = RedisScoreStore::Connect(Address(), error);
    if (!store) throw std::runtime_error(error);
    return store;
}

}  // namespace TestSupport
