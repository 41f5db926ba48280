// brickvolley-server as a process: its flags, its default address form, a clean and quick stop on
// SIGTERM, a refused busy port, and memory under a header flood.
#include <gtest/gtest.h>
#include <httplib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sys/resource.h>
#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/RawClient.h"
#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

// POSIX leaves it to the program to declare this variable. It hands the test's own environment on
// to the server.
extern char** environ;

namespace {

// The child's exit status, or -1 when it did not end within the bound.
int WaitExit(pid_t pid, double seconds) {
    // The steady clock keeps the bound right when the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // With WNOHANG the call returns 0 while the child still runs, so the loop goes on. A child
        // killed by a signal gives 128, which none of the tests expects, so a crash is not taken
        // for an exit.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child has been killed and then waited for without a bound, so neither a running server
    // nor a zombie is left behind.
    return -1;
}

// The server with the arguments; its standard error into errFile when given, its files held to
// maxFileBytes when given (as on a full disk: writes past it fail, even for root).
pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& errFile = {}, rlim_t maxFileBytes = 0) {
    args.insert(args.begin(), BV_SERVER_BINARY);
    // The pointers refer into args, so they are taken after the program name has been inserted,
    // which may move the strings. The array is built before the fork because allocating memory in
    // the child of a threaded process can deadlock.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // The parent leaves here, also with -1 when the fork failed. A child that cannot start the
    // program ends with 127 instead, a status no test accepts.
    if (pid != 0) return pid;
    // In the child only calls that are safe after a fork, up to the exec.
    if (!errFile.empty()) {
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // From here on the server's messages and its request log go to the file. If it could not
        // be opened, standard error stays that of the test.
        if (fd >= 0) ::dup2(fd, STDERR_FILENO);
    }
    if (maxFileBytes > 0) {
        // Soft and hard limit are the same. The limit stays in force across the exec and holds for
        // each file the server writes, the log included.
        const rlimit limit{maxFileBytes, maxFileBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(BV_SERVER_BINARY, argv.data(), environ);
    ::_exit(127);
}

// Waits (bounded) for the server to answer its health check with any status.
bool Answers(httplib::Client& http) {
    for (int i = 0; i < 500; ++i) {
        // Any response counts, even a 503, and the tries spread over roughly five seconds. Tests
        // that need a healthy server check for 200 themselves.
        if (http.Get("/health")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string Device(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

// A server on a free port with its boards in folder; it answered /health.
struct RunningServer {
    pid_t pid = -1;
    int port = 0;
};
// The folder stays the caller's and must outlive the server. The caller also has to stop the
// process, as nothing here ends it.
RunningServer StartServer(const TestSupport::TempFolder& folder) {
    RunningServer server;
    server.port = TestSupport::FreePort();
    server.pid = Spawn({"--listen", "127.0.0.1:" + std::to_string(server.port), "--store",
                        "sqlite:" + (folder.Path() / "scores.sqlite").string()});
    httplib::Client http("127.0.0.1", server.port);
    for (int i = 0; i < 500; ++i) {
        auto res = http.Get("/health");
        if (res && res->status == 200) return server;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Not fatal, since the function has to return a value: the test is marked as failed and goes
    // on with a server that may not be there.
    ADD_FAILURE() << "the server did not answer";
    return server;
}

// A figure of /proc/PID/status in kB (VmRSS, VmHWM).
long MemoryKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The name is matched with its colon at the start of the line. In "VmRSS:   5120 kB" stol
    // skips the blanks and stops before the unit, giving 5120.
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    // The field was not there, or the process is gone and its file could not be opened.
    return -1;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    // The stream buffer is read directly, so blanks and line ends are kept. A missing file gives
    // an empty text.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ServerProcess, ServesUntilSigtermThenStopsCleanly) {
    TestSupport::TempFolder folder;
    const int port = TestSupport::FreePort();
    // The folder "data" does not exist yet, so the server has to create it along with the
    // database.
    const auto file = folder.Path() / "data" / "scores.sqlite";
    const pid_t pid = Spawn({"--listen", "127.0.0.1:" + std::to_string(port), "--store", "sqlite:" + file.string()});
    ASSERT_GT(pid, 0);
    httplib::Client http("127.0.0.1", port);
    bool healthy = false;
    for (int i = 0; i < 500 && !healthy; ++i) {
        auto res = http.Get("/health");
        healthy = res && res->status == 200;
        if (!healthy) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(healthy);
    EXPECT_TRUE(std::filesystem::exists(file));
    ::kill(pid, SIGTERM);
    // Without a handler SIGTERM would kill the process, which WaitExit reports as 128. 0 therefore
    // means that the server ended by itself.
    EXPECT_EQ(WaitExit(pid, 10), 0);
}

TEST(ServerProcess, ASecondServerOnABusyPortExitsWithTheReason) {
    TestSupport::TempFolder folder;
    const RunningServer first = StartServer(folder);
    // The second server gets a folder and database of its own, so the port is the one thing the
    // two compete for.
    TestSupport::TempFolder other;
    const auto errors = other.Path() / "errors.txt";
    const pid_t second = Spawn({"--listen", "127.0.0.1:" + std::to_string(first.port), "--store",
                                "sqlite:" + (other.Path() / "scores.sqlite").string()},
                               errors);
    ASSERT_GT(second, 0);
    // 1 is a failed start, distinct from the 2 for bad usage.
    EXPECT_EQ(WaitExit(second, 10), 1);
    EXPECT_NE(ReadAll(errors).find("127.0.0.1:" + std::to_string(first.port) + ": the address is already in use"),
              std::string::npos)
        << ReadAll(errors);
    // The first one still has the port to itself.
    httplib::Client http("127.0.0.1", first.port);
    const auto res = http.Get("/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    ::kill(first.pid, SIGTERM);
    EXPECT_EQ(WaitExit(first.pid, 10), 0);
}

TEST(ServerProcess, SigtermDoesNotWaitForSlowClients) {
    TestSupport::TempFolder folder;
    const RunningServer server = StartServer(folder);
    // The clients are held until the end of the test, so their connections are still open when the
    // signal arrives.
    std::vector<std::unique_ptr<TestSupport::RawClient>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<TestSupport::RawClient>(server.port));
        // Odd clients stop in the middle of the headers and leave the server waiting for the rest.
        // Even ones send a whole request and then stay connected without another.
        slow.back()->Send(i % 2 ? "GET /health HTTP/1.1\r\n" : "GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    }
    for (int i = 0; i < 16; i += 2) slow[i]->Read();  // kept alive, idle
    ::kill(server.pid, SIGTERM);
    // Gone well within its drain bound of 3 s, although none of these clients went away.
    EXPECT_EQ(WaitExit(server.pid, 4), 0);
}

TEST(ServerProcess, AHeaderFloodDoesNotGrowTheServer) {
    TestSupport::TempFolder folder;
    const RunningServer server = StartServer(folder);
    // Resident memory before the flood. It is later compared with VmHWM, the peak, so a growth
    // already given back by then counts too. The bound is 32 * 1024 kB, or 32 MB.
    const long before = MemoryKb(server.pid, "VmRSS");
    ASSERT_GT(before, 0);
    std::string block;
    for (int i = 0; i < 1000; ++i) block += "X-Flood: " + std::to_string(i) + "\r\n";
    std::vector<std::thread> floods;
    for (int f = 0; f < 4; ++f) {
        floods.emplace_back([&] {
            TestSupport::RawClient client(server.port);
            // The blank line that ends the headers is never sent, so the request stays unfinished.
            client.Send("GET /health HTTP/1.1\r\nHost: x\r\n");
            // Send turns false once the connection no longer takes data, so a server that cuts the
            // flood short ends the loop early.
            for (int i = 0; i < 1000 && client.Send(block); ++i) {
            }
        });
    }
    for (std::thread& flood : floods) flood.join();
    // Four million headers (about 60 MB) were offered; the server kept a few kilobytes of each.
    EXPECT_LT(MemoryKb(server.pid, "VmHWM") - before, 32 * 1024);
    ::kill(server.pid, SIGTERM);
    EXPECT_EQ(WaitExit(server.pid, 10), 0);
}

TEST(ServerProcess, RefusesBadUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--listen", "nowhere"}, {"--store", "mysql://x"}, {"--game", "a{b}"}, {"--trusted-proxy", "nginx"}, {"--unknown"},
          {"--timezone", "Bogus/Zone"}, {"--timezone", "../../etc/passwd"}, {"--more-games", "/nonexistent/folder"},
          {"--public-url", "ftp://scores.example.com"}, {"--public-url", "https://x.example.com/?q=1"}}) {
        // One of the cases is a flag without a value, hence the check before args[1].
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
        const pid_t pid = Spawn(args);
        ASSERT_GT(pid, 0);
        // A server that accepted the arguments and started would still be running after the bound,
        // and would give -1.
        EXPECT_EQ(WaitExit(pid, 10), 2);
    }
}

TEST(ServerProcess, LogsOneWholeLinePerRequestFromManyThreads) {
    TestSupport::TempFolder folder;
    const int port = TestSupport::FreePort();
    const auto log = folder.Path() / "server.log";
    // Both limits are off, because the 320 board requests come from one address and must all be
    // answered with 200.
    const pid_t pid = Spawn({"--listen", "127.0.0.1:" + std::to_string(port), "--store",
                             "sqlite:" + (folder.Path() / "scores.sqlite").string(), "--rate-device", "0",
                             "--rate-address", "0"},
                            log);
    ASSERT_GT(pid, 0);
    httplib::Client first("127.0.0.1", port);
    ASSERT_TRUE(Answers(first));
    // An identifier sent along with a request is returned in the answer and has to appear in its
    // log line.
    auto res = first.Get("/health", {{"X-Request-Id", "proxy-7f3a.1"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("X-Request-Id"), "proxy-7f3a.1");
    // %0A is an encoded line break. Written decoded, it would split the log entry in two and let a
    // client make up lines.
    res = first.Get("/nowhere%0Ainjected%20line");
    constexpr int kThreads = 8;
    constexpr int kEach = 40;
    std::vector<std::thread> clients;
    for (int t = 0; t < kThreads; ++t) {
        clients.emplace_back([port, t] {
            httplib::Client http("127.0.0.1", port);
            // Each thread sends 40 requests and its numbers start 100 apart, so no two requests
            // name the same device.
            for (int i = 0; i < kEach; ++i) http.Get(("/top?game=brickvolley&device=" + Device(t * 100 + i)).c_str());
        });
    }
    for (std::thread& client : clients) client.join();
    ::kill(pid, SIGTERM);
    // The log is read after the process has ended, so no line can still be on its way.
    ASSERT_EQ(WaitExit(pid, 10), 0);

    // Time ending in Z, address, method, path, three-digit status, a whole number, the duration in
    // milliseconds with three decimals, and the request identifier.
    const std::regex request(R"(\S+Z 127\.0\.0\.1 (GET|POST) /\S* \d{3} \d+ \d+\.\d{3}ms [A-Za-z0-9._-]+)");
    std::ifstream in(log);
    int requests = 0;
    int tops = 0;
    std::string line;
    std::string ids;
    while (std::getline(in, line)) {
        // The server's own messages share the file and are told apart by this prefix.
        if (line.rfind("brickvolley-server: ", 0) == 0) continue;
        // regex_match has to cover the whole line, so two entries run together or cut apart by
        // threads fail here.
        ASSERT_TRUE(std::regex_match(line, request)) << "[" << line << "]";
        ++requests;
        // The status follows directly after /top, so the query with the device does not appear in
        // the log.
        tops += line.find(" GET /top 200 ") != std::string::npos;
        if (line.find("/nowhere") != std::string::npos) {
            EXPECT_NE(line.find("/nowhere%0Ainjected%20line 404"), std::string::npos);
        }
        // The text grows with each find, so the final comparison with a single "proxy" proves that
        // the identifier was logged exactly once.
        if (line.find(" proxy-7f3a.1") != std::string::npos) ids += "proxy";
    }
    EXPECT_EQ(tops, kThreads * kEach);
    // The three others are the health check that was answered, the one with the identifier and the
    // unknown path.
    EXPECT_GE(requests, kThreads * kEach + 3);
    EXPECT_EQ(ids, "proxy");
}

TEST(ServerProcess, HealthFailsWithTheReasonWhenTheDiskIsFull) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "scores.sqlite";
    TestSupport::TestScoreServer::Sqlite(file);  // created before the limit
    const int port = TestSupport::FreePort();
    // The limit is 96 * 1024 = 98,304 bytes per file. Submission limits are off, so a refusal
    // comes from the store and not from the rate.
    const pid_t pid = Spawn({"--listen", "127.0.0.1:" + std::to_string(port), "--store", "sqlite:" + file.string(),
                             "--rate-device", "0", "--rate-address", "0"},
                            folder.Path() / "server.log", 96 * 1024);
    ASSERT_GT(pid, 0);
    httplib::Client http("127.0.0.1", port);
    ASSERT_TRUE(Answers(http));
    int refused = 0;
    // Each post is a new device and so adds to the database. The loop ends with the first 503, or
    // after 300 posts if the limit is never met.
    for (int i = 0; i < 300 && refused == 0; ++i) {
        auto res = http.Post("/score", httplib::MultipartFormDataItems{{"score", "10", "", ""},
                                                                      {"game_name", "brickvolley", "", ""},
                                                                      {"device_id", Device(i), "", ""}});
        ASSERT_TRUE(res);
        refused += res->status == 503;
    }
    EXPECT_EQ(refused, 1);  // the file filled up
    auto res = http.Get("/health");
    ASSERT_TRUE(res);
    // The server keeps running and says what is wrong, so a monitor sees the failure without
    // having to submit a score.
    EXPECT_EQ(res->status, 503);
    const auto answer = nlohmann::json::parse(res->body);
    EXPECT_EQ(answer["status"], "store unavailable");
    EXPECT_NE(answer["reason"].get<std::string>().find("cannot write"), std::string::npos) << res->body;
    ::kill(pid, SIGTERM);
    // A store that can no longer write must not keep the server from ending in order.
    EXPECT_EQ(WaitExit(pid, 10), 0);
}

}  // namespace
