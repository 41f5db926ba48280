// Six redis-server children joined by redis-cli --cluster create.
#include "support/TestRedisCluster.h"

#include <arpa/inet.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "support/TestScoreServer.h"

namespace TestSupport {

namespace {
constexpr int kNodes = 6;
constexpr int kBusOffset = 10000;  // each node's cluster bus listens on its port + 10000

bool Bindable(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

// A free port whose bus port is free too (and below 65536).
int FreeNodePort(const std::vector<int>& taken) {
    for (;;) {
        const int port = FreePort();
        if (port + kBusOffset <= 65535 && Bindable(port + kBusOffset) &&
            std::find(taken.begin(), taken.end(), port) == taken.end()) {
            return port;
        }
    }
}

// The slots with a master whose replica is online, as the node at port sees them.
bool ServedWithReplicas(int port) {
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeval{1, 0});
    if (!c || c->err) {
        if (c) redisFree(c);
        return false;
    }
    bool served = false;
    if (auto* info = static_cast<redisReply*>(redisCommand(c, "CLUSTER INFO"))) {
        served = info->type == REDIS_REPLY_STRING && std::string(info->str, info->len).find("cluster_state:ok") != std::string::npos;
        freeReplyObject(info);
    }
    if (served) {
        if (auto* slots = static_cast<redisReply*>(redisCommand(c, "CLUSTER SLOTS"))) {
            size_t covered = 0;
            for (size_t i = 0; slots->type == REDIS_REPLY_ARRAY && i < slots->elements; ++i) {
                const redisReply* range = slots->element[i];
                if (range->elements < 4) served = false;
                covered += range->element[1]->integer - range->element[0]->integer + 1;
            }
            served = served && covered == 16384;
            freeReplyObject(slots);
        }
    }
    redisFree(c);
    return served;
}
}  // namespace

TestRedisCluster::TestRedisCluster() : _folder(std::make_unique<TempFolder>()) {
    // A port found free may be taken (by another program's outgoing connection) before its node
    // binds it: such a start is tried again on other ports.
    for (int attempt = 0; attempt < 3 && !_running; ++attempt) {
        StopNodes();
        _running = Start();
    }
}

void TestRedisCluster::StopNodes() {
    for (int pid : _pids) StopChild(pid);
    _pids.clear();
    _ports.clear();
}

bool TestRedisCluster::Start() {
    std::vector<std::string> create{"redis-cli", "--cluster", "create"};
    for (int i = 0; i < kNodes; ++i) {
        const int port = FreeNodePort(_ports);
        const std::string dir = (_folder->Path() / std::to_string(port)).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        _ports.push_back(port);
        // A short node timeout makes fail-over take about two seconds.
        _pids.push_back(Spawn({"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--dir", dir,
                               "--cluster-enabled", "yes", "--cluster-config-file", dir + "/nodes.conf",
                               "--cluster-node-timeout", "1000", "--cluster-replica-validity-factor", "0",
                               "--repl-diskless-sync-delay", "0", "--repl-ping-replica-period", "1",
                               "--save", "", "--appendonly", "no", "--loglevel", "warning"}));
        create.push_back("127.0.0.1:" + std::to_string(port));
    }
    for (int port : _ports) {
        bool answered = false;
        for (int i = 0; i < 500 && !answered; ++i) {
            answered = Command(port, {"PING"}) == "PONG";
            if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!answered) return false;
    }
    create.insert(create.end(), {"--cluster-replicas", "1", "--cluster-yes"});
    const std::string log = (_folder->Path() / "create.log").string();
    const int cli = Spawn(create, log);
    if (cli <= 0) return false;
    int status = 0;
    ::waitpid(cli, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream text(log);
        std::cerr << "redis-cli --cluster create failed:\n" << text.rdbuf() << std::endl;
        return false;
    }
    return WaitUntilServed(30);
}

TestRedisCluster::~TestRedisCluster() { StopNodes(); }

BrickVolley::Server::RedisAddress TestRedisCluster::Address(int port) const {
    BrickVolley::Server::RedisAddress address;
    address.host = "127.0.0.1";
    address.port = port;
    return address;
}

bool TestRedisCluster::WaitUntilServed(double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        bool all = true;
        for (size_t i = 0; i < _ports.size() && all; ++i) {
            if (_pids[i] > 0) all = ServedWithReplicas(_ports[i]);
        }
        // Replicas must also hold their master's data before writes can wait for them.
        for (size_t i = 0; i < _ports.size() && all; ++i) {
            if (_pids[i] <= 0) continue;
            const std::string role = Command(_ports[i], {"ROLE"});
            if (role == "slave") {
                redisContext* c = redisConnectWithTimeout("127.0.0.1", _ports[i], timeval{1, 0});
                if (!c || c->err) {
                    all = false;
                } else if (auto* info = static_cast<redisReply*>(redisCommand(c, "INFO replication"))) {
                    all = std::string(info->str, info->len).find("master_link_status:up") != std::string::npos;
                    freeReplyObject(info);
                }
                if (c) redisFree(c);
            }
        }
        if (all) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

int TestRedisCluster::MasterOf(int slot) const {
    for (size_t i = 0; i < _ports.size(); ++i) {
        if (_pids[i] <= 0) continue;
        redisContext* c = redisConnectWithTimeout("127.0.0.1", _ports[i], timeval{1, 0});
        if (!c || c->err) {
            if (c) redisFree(c);
            continue;
        }
        int port = 0;
        if (auto* slots = static_cast<redisReply*>(redisCommand(c, "CLUSTER SLOTS"))) {
            for (size_t r = 0; slots->type == REDIS_REPLY_ARRAY && r < slots->elements; ++r) {
                const redisReply* range = slots->element[r];
                if (range->element[0]->integer <= slot && slot <= range->element[1]->integer) {
                    port = static_cast<int>(range->element[2]->element[1]->integer);
                }
            }
            freeReplyObject(slots);
        }
        redisFree(c);
        if (port) return port;
    }
    return 0;
}

std::string TestRedisCluster::Command(int port, const std::vector<std::string>& args) const {
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeval{1, 0});
    if (!c || c->err) {
        if (c) redisFree(c);
        return "unreachable";
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& arg : args) {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    std::string text = "no reply";
    if (auto* reply = static_cast<redisReply*>(redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data()))) {
        if (reply->type == REDIS_REPLY_INTEGER) {
            text = std::to_string(reply->integer);
        } else if (reply->type == REDIS_REPLY_ARRAY && reply->elements > 0 && reply->element[0]->type == REDIS_REPLY_STRING) {
            text = std::string(reply->element[0]->str, reply->element[0]->len);  // ROLE: its first word
        } else if (reply->str) {
            text = std::string(reply->str, reply->len);
        }
        freeReplyObject(reply);
    }
    redisFree(c);
    return text;
}

void TestRedisCluster::Kill(int port) {
    for (size_t i = 0; i < _ports.size(); ++i) {
        if (_ports[i] != port || _pids[i] <= 0) continue;
        ::kill(_pids[i], SIGKILL);
        int status = 0;
        ::waitpid(_pids[i], &status, 0);
        _pids[i] = -1;
    }
}

}  // namespace TestSupport
