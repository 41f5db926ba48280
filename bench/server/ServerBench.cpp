// brickvolley-server-bench: score submissions and board fetches per second, with p50 and p99
// latency, for the SQLite and the Redis store with 100,000 devices, from a load generator on
// loopback; printed beside the same generator against a handler answering a fixed body (the
// HTTP layer's own ceiling on this machine) and beside redis-benchmark's raw commands on the
// same Redis, with the fetch rates as shares of the ceiling. Then the deployment: nginx with the
// shipped site in front of two brickvolley-server processes on one Redis, holding many idle
// connections while /health is timed, and submissions per second through it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <optional>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "server/HttpFront.h"
#include "server/HttplibRunner.h"
#include "server/RedisScoreStore.h"
#include "server/ScoreServer.h"
#include "server/SqliteScoreStore.h"

// Starts each service under test on a loopback port, drives it with Load and prints the Figures
// that come back. Load is the shared generator: a scenario passes it a port and a function that
// sends one request. main measures the fixed-body ceiling first, because the SQLite and Redis
// fetch rates are printed as shares of it, then the stores, and last the whole stack behind nginx.
// In-process servers run on a thread of their own and are stopped and joined before their function
// returns; external programs are spawned, polled until they answer, and reaped.
extern char** environ;

using namespace BrickVolley::Server;
using Clock = std::chrono::steady_clock;

namespace {

// The defaults apply when main's options are left out. The same values drive every scenario, which
// keeps their figures comparable.
struct Settings {
    int devices = 100000;  // distinct players submitting once each
    int fetches = 20000;   // board fetches of random players
    int clients = 8;       // load generator threads, one keep-alive connection each
    int threads = 8;       // server request threads
    int idle = 10000;      // idle connections held open through nginx
};

// What one Load run measured. A scenario whose server cannot bind returns it zero-filled, which
// PrintShare takes as "no ceiling" when it stands for the ceiling.
struct Figures {
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    int failures = 0;
};

// Gives player n an id of 32 lowercase hex digits, padded with zeros, so submissions and fetches
// can name the same player from its number alone: 255 becomes 30 zeros and "ff". The buffer's 33rd
// byte is for the terminator.
std::string Device(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

// Runs count requests spread over the clients; request(client, index) sends one and says
// whether it succeeded.
Figures Load(int port, int count, int clients, const std::function<bool(httplib::Client&, int)>& request) {
    // One list per client thread, so recording a latency needs no lock. The outer vector keeps its
    // size while the threads run, so the references into it hold.
    std::vector<std::vector<double>> latencies(clients);
    // Hands out request indices: each fetch-and-increment gives an index to exactly one thread, so
    // a fast client takes more requests than a slow one. A thread stops at the first index that
    // reaches count.
    std::atomic<int> next{0};
    std::atomic<int> failures{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // The client lives as long as its thread, so its connection is reused from request to
            // request and connection setup stays out of most latencies.
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            for (int i; (i = next++) < count;) {
                const auto sent = Clock::now();
                // A failed request is only counted; its time still enters the latencies and it
                // still counts in the rate, so a run with failures has to be read together with
                // Print's failures line.
                if (!request(http, i)) ++failures;
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
        });
    }
    // The lists may be merged only after every thread has ended, and the clock is read after the
    // slowest one.
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Figures f;
    f.perSecond = count / seconds;
    // Percentiles are picked by position in the sorted list, without interpolation. For 20,000
    // samples the median is element 10,000 and p99 is element 19,800; an empty run gives 0 instead
    // of reading past the end.
    f.p50Ms = all.empty() ? 0 : all[all.size() / 2];
    f.p99Ms = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    f.failures = failures;
    return f;
}

// Writes one "name: value unit" line per figure, with the scenario's name as prefix. The failures
// line appears only when there were some.
void Print(const std::string& name, const Figures& f) {
    std::printf("%s.rate: %.0f req/s\n%s.p50: %.3f ms\n%s.p99: %.3f ms\n", name.c_str(), f.perSecond, name.c_str(), f.p50Ms,
                name.c_str(), f.p99Ms);
    if (f.failures) std::printf("%s.failures: %d requests\n", name.c_str(), f.failures);
}

// A board fetch's answer with four full boards of 50.
std::string FullAnswer() {
    namespace P = BrickVolley::ScoreProtocol;
    std::vector<P::BoardEntry> entries;
    // Rank, score and nickname of each row: the first is 1, 999000, "100000" and the last is 50,
    // 998167, "100049". Scores fall with rank as on a real board.
    for (int i = 0; i < 50; ++i) entries.push_back({i + 1, 999000 - i * 17, std::to_string(100000 + i)});
    std::array<std::string, P::kSpanCount> texts;
    // The views point into texts, so texts has to stay alive and unchanged until AnswerJson has
    // built its result.
    std::array<std::string_view, P::kSpanCount> views;
    for (size_t s = 0; s < P::kSpanCount; ++s) {
        texts[s] = P::EntriesJson(static_cast<P::Span>(s), entries);
        views[s] = texts[s];
    }
    return P::AnswerJson("P12345", views, {1234, 2345, 3456, 4567}, {500000, 500000, 500000, 500000});
}

// The fixed-body handler on the same HTTP library, thread count and keep-alive settings.
Figures Ceiling(const Settings& s, const std::string& body) {
    httplib::Server http;
    // The library takes ownership of the pool returned here. A pool thread stays with one
    // keep-alive connection until it closes, so with more clients than threads some clients wait
    // for their turn.
    http.new_task_queue = [&s] { return new httplib::ThreadPool(static_cast<size_t>(s.threads)); };
    // Raises how many requests one connection may carry, so that reconnecting does not weigh on
    // the rate. With the defaults each client sends about 2,500 requests, which takes about three
    // connections.
    http.set_keep_alive_max_count(1000);
    http.set_tcp_nodelay(true);
    http.Get("/fixed", [&body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    const int port = http.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop(), so it needs a thread of its own. The wait below lets the load
    // begin only once the server runs.
    std::thread serve([&] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Figures f = Load(port, s.fetches, s.clients, [](httplib::Client& c, int) {
        auto res = c.Get("/fixed");
        return res && res->status == 200;
    });
    // The thread refers to http and the handler to body, so the server has to be stopped and
    // joined before this function returns.
    http.stop();
    serve.join();
    return f;
}

// The same fixed body behind the server's own front: the ceiling its stores are measured under.
Figures FrontCeiling(const Settings& s) {
    // Serves here as the request handler only: the front owns the socket and the threads and
    // passes each raw request to Answer. Comparing this figure with Ceiling's shows what the front
    // itself changes.
    HttplibRunner http;
    http.set_keep_alive_max_count(1000);
    const std::string body = R"({"DATA":{"NICKNAME":"x"}})";
    http.Get("/fixed", [&body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    FrontLimits limits;
    limits.threads = s.threads;
    HttpFront front(limits, [&http](std::string_view request, const std::string& peer, int peerPort, bool& close) {
        return http.Answer(request, peer, peerPort, close);
    });
    std::string error;
    // Port 0 lets the system choose a free one, which Port() reports afterwards. Binding comes
    // before the thread starts, so the port is known when the load begins.
    if (!front.Bind("127.0.0.1", 0, error)) {
        std::cerr << error << "\n";
        return {};
    }
    std::thread serve([&] { front.Run(); });
    const Figures f = Load(front.Port(), s.fetches, s.clients, [](httplib::Client& c, int) {
        auto res = c.Get("/fixed");
        return res && res->status == 200;
    });
    front.Stop();
    serve.join();
    return f;
}

// The board fetch rate of one store.
Figures BenchStore(const std::string& name, std::unique_ptr<IScoreStore> store, const Settings& s) {
    ServerConfig config;
    // Both per-minute limits are set to 0, since the whole load comes from one address and a
    // refused request would count as a failure.
    config.devicePerMinute = 0;
    config.addressPerMinute = 0;
    config.threads = s.threads;
    // The server takes over the store, so the store goes away with it when this function returns.
    // main relies on that when it deletes the SQLite folder afterwards.
    ScoreServer server(config, std::move(store));
    // Drops the log lines, so that writing them is not part of what is measured.
    server.SetLogSink([](const std::string&) {});
    std::string error;
    if (!server.Bind("127.0.0.1", 0, error)) {
        std::cerr << error << "\n";
        return {};
    }
    std::thread serve([&] { server.Run(); });
    const int port = server.Port();

    // The submissions have to come first: they fill the store that the fetches then read. Each
    // index is a different device, so the boards end up with as many players as s.devices.
    const Figures submit = Load(port, s.devices, s.clients, [](httplib::Client& c, int i) {
        // Seeding with the index ties the score, 0 to 999999, to the player. It is the same in
        // every run and whichever thread sends it, so the stores are all given the same data.
        std::mt19937 random(static_cast<uint32_t>(i));
        const std::string score = std::to_string(random() % 1000000);
        auto res = c.Post("/score", httplib::MultipartFormDataItems{{"score", score, "", ""},
                                                                    {"game_name", "brickvolley", "", ""},
                                                                    {"device_id", Device(i), "", ""},
                                                                    {"nickname", "P" + std::to_string(i), "", ""}});
        return res && res->status == 200;
    });
    Print("server." + name + ".submit", submit);
    const int devices = s.devices;
    const Figures fetch = Load(port, s.fetches, s.clients, [devices](httplib::Client& c, int i) {
        // The stride spreads the fetches over the players instead of walking them in order: with
        // 100,000 devices, index 12 asks for player 95028 and index 13 for 2947. As 7919 shares no
        // factor with 100,000, the default 20,000 fetches ask for 20,000 different players.
        auto res = c.Get(("/top?game=brickvolley&device=" + Device((i * 7919) % devices)).c_str());
        return res && res->status == 200;
    });
    Print("server." + name + ".fetch", fetch);
    server.Stop();
    serve.join();
    return fetch;
}

// Prints a fetch rate as a percentage of the fixed-body rate: 30,000 against 60,000 gives 50 %. A
// ceiling of 0 means it was not measured, and the line is left out rather than divided by zero.
void PrintShare(const std::string& name, const Figures& fetch, const Figures& ceiling) {
    if (ceiling.perSecond <= 0) return;
    std::printf("%s.fetch.of_ceiling: %.0f %%\n", name.c_str(), 100 * fetch.perSecond / ceiling.perSecond);
}

// redis-benchmark's rate for one raw command (its CSV answer), or nothing when it did not run.
std::optional<double> RawRate(const std::string& port, const std::string& command) {
    // The command is appended unquoted, so the shell splits it into the separate arguments
    // redis-benchmark expects.
    const std::string line = "redis-benchmark -h 127.0.0.1 -p " + port + " -n 100000 -c 50 -r 100000 -q --csv " + command;
    FILE* out = ::popen(line.c_str(), "r");
    if (!out) return std::nullopt;
    // Stays empty when no data row arrives. That covers a missing redis-benchmark too, since popen
    // still succeeds when the shell cannot find the program.
    std::optional<double> rate;
    char text[512];
    while (std::fgets(text, sizeof text, out)) {
        // "COMMAND","RPS",...; the first line names the columns.
        const std::string row = text;
        // Finds the quote that closes the first column; three characters further on the rate
        // begins. In "ZCOUNT","85000.00" the match is the quote after ZCOUNT, and atof reads 85000
        // up to the next quote.
        const size_t second = row.find("\",\"");
        if (second == std::string::npos || row.rfind("\"test\"", 0) == 0) continue;
        rate = std::atof(row.c_str() + second + 3);
    }
    ::pclose(out);
    return rate;
}

// The commands a submission and a board read cost Redis, without the server around them.
void BenchRawRedis(const std::string& port, int devices) {
    // The key of the all-time board that BenchStore's submissions filled. main therefore calls
    // this after BenchStore and on the same Redis, or the reads would run against an empty board.
    const std::string all = RedisScoreStore::ScoresKey("brickvolley", "all");
    // The write goes to a key of its own and leaves the boards alone. redis-benchmark replaces
    // each __rand_int__ with a random number, so it keeps touching different members. The rank is
    // asked for the middle player, who has submitted.
    const std::pair<const char*, std::string> commands[] = {
        {"zadd_gt", "ZADD bv:bench:raw GT __rand_int__ __rand_int__"},
        {"zrevrange_0_49", "ZREVRANGE " + all + " 0 49 WITHSCORES"},
        {"zrevrank", "ZREVRANK " + all + " " + Device(devices / 2)},
        {"zcount", "ZCOUNT " + all + " 500001 +inf"},
    };
    for (const auto& [name, command] : commands) {
        if (const auto rate = RawRate(port, command)) std::printf("redis.raw.%s.rate: %.0f req/s\n", name, *rate);
    }
}

// Binds to port 0, lets the system pick a port and reads the choice back. The socket is closed
// again so that the program given this number can bind it.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A program of the stack, its output (a line per request) dropped.
pid_t SpawnProgram(std::vector<std::string> args) {
    // posix_spawnp wants mutable, null-terminated strings. They point into args, which is this
    // function's own copy and outlives the call.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // A name without a slash is looked up in PATH, as for nginx and redis-server, while the server
    // binary is given by its path. On failure the result is -1, which StopProgram ignores.
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : -1;
}

// Asks the program to end, gives it about 10 seconds (1,000 waits of 10 ms), then kills it. Both
// ways reap the child, so no zombie is left.
void StopProgram(pid_t pid) {
    // This guard matters: kill with -1 would signal every process this user may signal, and with 0
    // the whole process group.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Polls until path answers 200, pausing 10 ms between at most 500 tries. A freshly started program
// refuses connections at first, so a failed try is expected and starts over with a new client.
bool Answers(int port, const char* path) {
    for (int i = 0; i < 500; ++i) {
        httplib::Client http("127.0.0.1", port);
        if (auto res = http.Get(path); res && res->status == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A connection that made one /health request and is then kept open, idle; -1 when refused.
int IdleConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    // Limits the wait for the answer to 5 seconds, so one silent connection cannot hold up the
    // thousands opened after it.
    timeval bound{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    static const std::string request = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    char answer[1024];
    // The steps run in order and the first that fails ends the chain. Twelve bytes are just the
    // length of "HTTP/1.1 200", enough to tell success. MSG_NOSIGNAL turns a write to a closed
    // peer into an error instead of a signal.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()) ||
        ::recv(fd, answer, sizeof answer, 0) < 12 || std::string(answer, 12) != "HTTP/1.1 200") {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Peeks for a byte without waiting or consuming it. "Would block" means the connection is open and
// quiet; 0 means the peer closed it. Bytes still waiting to be read also give false.
bool StillOpen(int fd) {
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

// nginx with the shipped site, two server processes (the brickvolley-server beside this
// program) and one redis-server, all on 127.0.0.1 and all stopped at the end.
void BenchStack(const Settings& s, const std::filesystem::path& serverBinary) {
    // Each idle connection is a descriptor here and one in nginx.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // Raises the soft limit to the hard one, which needs no privilege. Programs spawned later
    // inherit it, nginx among them.
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    // Keeps 1,000 descriptors spare for everything besides the idle connections: the default
    // 10,000 need a limit of 11,000.
    if (files.rlim_cur < static_cast<rlim_t>(s.idle) + 1000) {
        std::printf("server.nginx: skipped (the open file limit %llu is below %d idle connections)\n",
                    static_cast<unsigned long long>(files.rlim_cur), s.idle);
        return;
    }
    // The process id in the name keeps runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("brickvolley-stack-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string();
    const int redisPort = FreePort();
    const pid_t redis = SpawnProgram({"redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
                                      "--appendonly", "no", "--loglevel", "warning"});
    std::vector<pid_t> servers;
    std::vector<int> serverPorts;
    std::string error;
    BrickVolley::Server::RedisAddress redisAddress;
    redisAddress.host = "127.0.0.1";
    redisAddress.port = redisPort;
    // Waits until Redis accepts a connection, about 5 seconds at most, before the servers that
    // depend on it start. The connection made for the test is dropped at once.
    for (int i = 0; i < 500 && !RedisScoreStore::Connect(redisAddress, error); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Both servers get the same Redis address, so a score sent through either reaches the same
    // boards, however nginx divides the requests.
    for (int i = 0; i < 2; ++i) {
        serverPorts.push_back(FreePort());
        servers.push_back(SpawnProgram({serverBinary.string(), "--listen", "127.0.0.1:" + std::to_string(serverPorts.back()),
                                        "--store", "redis://127.0.0.1:" + std::to_string(redisPort), "--trusted-proxy",
                                        "127.0.0.1", "--threads", std::to_string(s.threads), "--rate-device", "0",
                                        "--rate-address", "0", "--rate-new-devices", "0"}));
    }
    // The shipped site as it is, but for its per-address request rate: the load comes from one address.
    std::ifstream shipped(std::string(BV_SOURCE_DIR) + "/packaging/nginx/brickvolley.conf");
    std::stringstream site;
    std::string line;
    const int nginxPort = FreePort();
    while (std::getline(shipped, line)) {
        // The trailing space is needed: it drops the limit_req lines but keeps a limit_req_zone
        // declaration, whose name continues with an underscore.
        if (line.find("limit_req ") != std::string::npos) continue;
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"listen 80 ", "listen 127.0.0.1:" + std::to_string(nginxPort) + " "},
                                       {"127.0.0.1:8765 ", "127.0.0.1:" + std::to_string(serverPorts[0]) + " "},
                                       {"127.0.0.1:8766 ", "127.0.0.1:" + std::to_string(serverPorts[1]) + " "}}) {
            if (const size_t at = line.find(from); at != std::string::npos) line.replace(at, from.size(), to);
        }
        site << line << "\n";
    }
    std::ofstream(folder / "brickvolley.conf") << site.str();
    // Each stream is a temporary, so the file is flushed and closed at the end of its statement,
    // before nginx reads it. The descriptor limit is twice the idle count plus 1,000 (21,000 by
    // default), as a proxied connection can need a second one towards the server. The temporary
    // paths keep nginx's files inside the run's folder.
    std::ofstream(folder / "nginx.conf")
        << "worker_processes 2;\nworker_rlimit_nofile " << s.idle * 2 + 1000 << ";\npid " << dir << "/nginx.pid;\nerror_log "
        << dir << "/error.log warn;\nevents { worker_connections " << s.idle + 1000 << "; }\nhttp {\n  access_log off;\n"
        << "  client_body_temp_path " << dir << "/body;\n  proxy_temp_path " << dir << "/proxy;\n  fastcgi_temp_path " << dir
        << "/fastcgi;\n  uwsgi_temp_path " << dir << "/uwsgi;\n  scgi_temp_path " << dir << "/scgi;\n  include " << dir
        << "/brickvolley.conf;\n}\n";
    // With "daemon off" nginx stays in the spawned process, so this pid is the one StopProgram has
    // to signal.
    const pid_t nginx = SpawnProgram({"nginx", "-p", dir, "-e", dir + "/error.log", "-c", dir + "/nginx.conf", "-g", "daemon off;"});
    // The servers are checked before nginx, because /health through nginx needs one of them
    // running. The first failure ends the chain and skips the later waits.
    const bool up = redis > 0 && nginx > 0 && Answers(serverPorts[0], "/health") && Answers(serverPorts[1], "/health") &&
                    Answers(nginxPort, "/health");
    if (!up) {
        std::printf("server.nginx: skipped (nginx, redis-server or %s did not start)\n", serverBinary.c_str());
    } else {
        std::vector<int> idle;
        for (int i = 0; i < s.idle; ++i)
            if (const int fd = IdleConnection(nginxPort); fd >= 0) idle.push_back(fd);
        // Timed while the idle connections are open, to show what holding them costs an active
        // client.
        const Figures health = Load(nginxPort, 5000, s.clients, [](httplib::Client& c, int) {
            auto res = c.Get("/health");
            return res && res->status == 200;
        });
        // Counted after the load, so connections dropped during it are missing. Those never
        // established are not in the list either, and the printed total is still the number asked
        // for.
        const auto held = std::count_if(idle.begin(), idle.end(), StillOpen);
        std::printf("server.nginx.idle_held: %ld of %d connections\n", static_cast<long>(held), s.idle);
        Print("server.nginx.health_while_idle", health);
        // Gives the descriptors back and frees nginx's connections before the submissions are
        // timed.
        for (const int fd : idle) ::close(fd);
        // Twice the clients, 16 by default, for the two servers. The players and scores are those
        // of BenchStore, but this Redis starts without them.
        const Figures submit = Load(nginxPort, s.devices, s.clients * 2, [](httplib::Client& c, int i) {
            std::mt19937 random(static_cast<uint32_t>(i));
            auto res = c.Post("/score", httplib::MultipartFormDataItems{{"score", std::to_string(random() % 1000000), "", ""},
                                                                        {"game_name", "brickvolley", "", ""},
                                                                        {"device_id", Device(i), "", ""},
                                                                        {"nickname", "P" + std::to_string(i), "", ""}});
            return res && res->status == 200;
        });
        Print("server.nginx.two_servers.redis.submit", submit);
    }
    // Stops from the front backwards, so each program ends before the one it depends on. The
    // folder goes last, since nginx has its configuration, logs and temporary files there.
    StopProgram(nginx);
    for (const pid_t server : servers) StopProgram(server);
    StopProgram(redis);
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    CLI::App app{"brickvolley-server-bench: the score server's throughput and latency on loopback"};
    app.add_option("--devices", s.devices, "players that submit once each")->capture_default_str();
    app.add_option("--fetches", s.fetches, "board fetches")->capture_default_str();
    app.add_option("--clients", s.clients, "load generator connections")->capture_default_str();
    app.add_option("--threads", s.threads, "server request threads")->capture_default_str();
    app.add_option("--idle", s.idle, "idle connections held through nginx")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    // Ignored so that writing to a connection the other side has closed returns an error instead
    // of ending the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    // Line buffering shows each figure as soon as it is measured, even when the output goes to a
    // pipe or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::printf("devices: %d\nclients: %d\nserver_threads: %d\n", s.devices, s.clients, s.threads);
    // Kept for both PrintShare calls below, so SQLite and Redis are compared with the same
    // measurement.
    const Figures ceiling = Ceiling(s, R"({"DATA":{"NICKNAME":"x"}})");
    Print("server.fixed_body", ceiling);
    Print("server.front_fixed_body", FrontCeiling(s));
    // The same with a body as large as a full answer (four boards of 50), to tell the cost of the
    // bytes from the cost of the store.
    Print("server.fixed_board_body", Ceiling(s, FullAnswer()));

    const auto folder = std::filesystem::temp_directory_path() / ("brickvolley-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    // A store that cannot be opened costs only its own figures: the error is printed and the run
    // goes on.
    if (auto sqlite = SqliteScoreStore::Open(folder / "scores.sqlite", error)) {
        PrintShare("server.sqlite", BenchStore("sqlite", std::move(sqlite), s), ceiling);
    } else {
        std::cerr << error << "\n";
    }
    std::filesystem::remove_all(folder);

    // A redis-server of the benchmark's own, without persistence.
    const std::string port = std::to_string(FreePort());
    const char* redisArgs[] = {"redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                               "--appendonly", "no", "--loglevel", "warning", nullptr};
    pid_t redis = -1;
    if (posix_spawnp(&redis, "redis-server", nullptr, nullptr, const_cast<char* const*>(redisArgs), environ) == 0) {
        std::unique_ptr<RedisScoreStore> store;
        BrickVolley::Server::RedisAddress address;
        address.host = "127.0.0.1";
        address.port = std::stoi(port);
        // Redis needs a moment before it accepts connections, so connecting is retried for about 5
        // seconds. The first success ends the loop, and error keeps the last failure for the
        // message below.
        for (int i = 0; i < 500 && !store; ++i) {
            store = RedisScoreStore::Connect(address, error);
            if (!store) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (store) {
            PrintShare("server.redis", BenchStore("redis", std::move(store), s), ceiling);
            BenchRawRedis(port, s.devices);
        } else {
            std::cerr << error << "\n";
        }
        ::kill(redis, SIGTERM);
        ::waitpid(redis, nullptr, 0);
    } else {
        std::cerr << "redis-server could not be started\n";
    }
    // The link is resolved to this program's real location, so the server is found beside it
    // whatever the working directory. The Redis used above has ended by now; the stack starts its
    // own.
    BenchStack(s, std::filesystem::canonical("/proc/self/exe").parent_path() / "brickvolley-server");
    return 0;
}
