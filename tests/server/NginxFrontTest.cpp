// The shipped nginx site (packaging/nginx/brickvolley.conf) in front of two score servers on one
// Redis, all on 127.0.0.1: the game's paths pass, everything else and oversize requests do not.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

// Runs the real nginx with the shipped site file, its ports rewritten, in front of score servers
// started by the test. Stack brings the parts up in order, Redis, two servers on its store, then
// nginx, and a test must see Up() before it uses any of them. Requests go to nginx's port; the
// second test also asks the servers directly to see what reached the store. TestNginx owns the
// child process and a folder with its configuration and logs.
extern char** environ;

namespace {

using BrickVolley::Server::ServerConfig;

const std::string kDevice = "0123456789abcdef0123456789abcdef";

// Changes the first match only, and returns the text unchanged when there is none, without
// reporting it.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// nginx as a child of the test, with its own prefix, logs and temp folders; stopped by its pid.
class TestNginx {
public:
    // Writes the configuration, starts nginx and waits until /health answers 200. Failure does not
    // throw: it leaves Answered() false, which the caller has to check.
    TestNginx(int firstServer, int secondServer) : _port(TestSupport::FreePort()) {
        std::ifstream shipped(std::string(BV_SOURCE_DIR) + "/packaging/nginx/brickvolley.conf");
        std::stringstream site;
        site << shipped.rdbuf();
        // The space after the number is part of the pattern, so "listen 80 " cannot match the
        // start of a longer port such as 8080. It is put back with the new port.
        std::string text = Replace(site.str(), "listen 80 ", "listen 127.0.0.1:" + std::to_string(_port) + " ");
        text = Replace(text, "127.0.0.1:8765 ", "127.0.0.1:" + std::to_string(firstServer) + " ");
        text = Replace(text, "127.0.0.1:8766 ", "127.0.0.1:" + std::to_string(secondServer) + " ");
        const std::string dir = _folder.Path().string();
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before nginx reads it.
        std::ofstream(_folder.Path() / "brickvolley.conf") << text;
        std::ofstream(_folder.Path() / "nginx.conf")
            << "worker_processes 1;\npid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log warn;\n"
            << "events { worker_connections 1024; }\nhttp {\n  access_log " << dir << "/access.log;\n"
            << "  client_body_temp_path " << dir << "/body;\n  proxy_temp_path " << dir << "/proxy;\n"
            << "  fastcgi_temp_path " << dir << "/fastcgi;\n  uwsgi_temp_path " << dir << "/uwsgi;\n"
            << "  scgi_temp_path " << dir << "/scgi;\n  include " << dir << "/brickvolley.conf;\n}\n";
        const std::string error = dir + "/error.log";
        const std::string config = dir + "/nginx.conf";
        // With "daemon off;" nginx stays the direct child, so _pid is the process to signal and
        // wait for. The -e option names an error log for the time before the configuration has
        // been read.
        const char* argv[] = {"nginx", "-p", dir.c_str(), "-e", error.c_str(), "-c", config.c_str(), "-g", "daemon off;", nullptr};
        // The pid is set back to -1 on failure, so that neither the wait below nor the destructor
        // acts on a process that was never started.
        if (posix_spawnp(&_pid, "nginx", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) _pid = -1;
        httplib::Client http("127.0.0.1", _port);
        // Up to 500 tries with 10 ms between them, so about five seconds of sleeping at most,
        // ended by the first 200.
        for (int i = 0; i < 500 && _pid > 0 && !_answered; ++i) {
            const auto res = http.Get("/health");
            _answered = res && res->status == 200;
            if (!_answered) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TestNginx() {
        // Needed before the signals: kill with a pid of -1 would reach every process the test is
        // allowed to signal.
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        // Gives nginx about five seconds to end by itself before it is killed. waitpid also reaps
        // the child, and since _folder is destroyed after this body, nginx has ended by then.
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(_pid, nullptr, WNOHANG) == _pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    // A copy would hold the same pid and signal and reap it a second time.
    TestNginx(const TestNginx&) = delete;
    TestNginx& operator=(const TestNginx&) = delete;

    bool Answered() const { return _answered; }
    int Port() const { return _port; }

private:
    TestSupport::TempFolder _folder;
    int _port;
    pid_t _pid = -1;
    bool _answered = false;
};

ServerConfig BehindNginx() {
    ServerConfig config;
    config.trustedProxies = {"127.0.0.1"};
    config.moreGamesFolder = std::string(BV_SOURCE_DIR) + "/assets/server/more-games";
    return config;
}

// The order of the members matters: they are destroyed from last to first, so nginx stops before
// the servers it passes requests to, and the servers before their Redis.
struct Stack {
    TestSupport::TestRedis redis;
    std::unique_ptr<TestSupport::TestScoreServer> first;
    std::unique_ptr<TestSupport::TestScoreServer> second;
    std::unique_ptr<TestNginx> nginx;
    Stack() {
        // Without Redis the three pointers stay null and Up() is false, so a test must not
        // dereference them before its assertion.
        if (!redis.Running()) return;
        first = std::make_unique<TestSupport::TestScoreServer>(BehindNginx(), redis.Store());
        second = std::make_unique<TestSupport::TestScoreServer>(BehindNginx(), redis.Store());
        nginx = std::make_unique<TestNginx>(first->Port(), second->Port());
    }
    bool Up() const { return nginx && nginx->Answered(); }
};

httplib::Params Score(const std::string& device, int score) {
    return {{"score", std::to_string(score)}, {"game_name", "brickvolley"}, {"device_id", device}};
}

TEST(NginxFront, PassesTheGamesPathsOnlyAndRefusesOversizeRequests) {
    Stack stack;
    ASSERT_TRUE(stack.Up()) << "nginx and redis-server are needed (scripts/setup installs them)";
    httplib::Client http("127.0.0.1", stack.nginx->Port());
    const std::string top = "/top?game=brickvolley&device=" + kDevice;
    // Paths are judged after nginx has resolved the dots: /health/../admin becomes /admin, which
    // is not one of the game's paths, while /images/../../etc/passwd climbs above the root and is
    // a bad request. A known path with the wrong method gives 403, an unknown path 404.
    const struct {
        const char* method;
        std::string path;
        int status;
    } cases[] = {
        {"GET", "/health", 200},
        {"GET", top, 200},
        {"POST", "/score", 200},
        {"POST", "/nickname", 200},
        {"GET", "/more-games?game=brickvolley", 200},
        {"GET", "/images/tile-drop.png", 200},
        {"GET", "/", 404},
        {"GET", "/etc/passwd", 404},
        {"GET", "/images/../../etc/passwd", 400},
        {"GET", "/health/../admin", 404},
        {"GET", "/scores", 404},
        {"DELETE", "/score", 403},
        {"GET", "/score", 403},
        {"POST", "/health", 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const std::string method = c.method;
        const httplib::Params nickname{{"game_name", "brickvolley"}, {"device_id", kDevice}, {"new_nickname", "Ada"}};
        // Any method other than GET and DELETE is sent as a POST. Only /nickname gets the nickname
        // form, so the refused POST to /health carries a score.
        const auto res = method == "GET"      ? http.Get(c.path.c_str())
                         : method == "DELETE" ? http.Delete(c.path.c_str())
                                              : http.Post(c.path.c_str(), c.path == "/nickname" ? nickname : Score(kDevice, 5));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }

    const auto bigHeader = http.Get("/health", httplib::Headers{{"X-Big", std::string(20000, 'a')}});
    ASSERT_TRUE(bigHeader);
    // 400 is nginx's own answer to an oversize header line; the score server by itself answers
    // 431, so this shows that the request was stopped in front of it.
    EXPECT_EQ(bigHeader->status, 400);
    auto params = Score(kDevice, 6);
    params.emplace("nickname", std::string(20000, 'a'));
    const auto bigBody = http.Post("/score", params);
    ASSERT_TRUE(bigBody);
    EXPECT_EQ(bigBody->status, 413);
}

TEST(NginxFront, ScoresPostedThroughNginxReachTheOneStoreBehindBothServers) {
    Stack stack;
    ASSERT_TRUE(stack.Up()) << "nginx and redis-server are needed (scripts/setup installs them)";
    httplib::Client http("127.0.0.1", stack.nginx->Port());
    // Counted after the stack is up, so that lines logged during the start are not taken for a
    // share of the scores.
    const size_t firstBefore = stack.first->LogCount();
    const size_t secondBefore = stack.second->LogCount();
    for (int i = 0; i < 8; ++i) {
        std::string device = kDevice;
        // Changes the first digit to get eight different devices. They have to differ, because a
        // device holds one place on the board.
        device[0] = "0123456789abcdef"[i];
        const auto res = http.Post("/score", Score(device, 100 + i));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    // Both processes took a share, and each of them reads every score from the store.
    EXPECT_GT(stack.first->LogCount(), firstBefore);
    EXPECT_GT(stack.second->LogCount(), secondBefore);
    for (const int port : {stack.first->Port(), stack.second->Port()}) {
        // Goes past nginx to the server's own port, so each of the two has to read the board
        // itself.
        httplib::Client direct("127.0.0.1", port);
        const auto res = direct.Get(("/top?game=brickvolley&device=" + kDevice).c_str());
        ASSERT_TRUE(res);
        const auto board = nlohmann::json::parse(res->body);
        // Stops the test on a wrong size, so the first entry exists when it is read. The best
        // score is the last one posted, 100 + 7 = 107.
        ASSERT_EQ(board["DATA"]["TOP_ALL_TIME"].size(), 8u) << res->body;
        EXPECT_EQ(board["DATA"]["TOP_ALL_TIME"][0]["ALL_TIME"], 107);
    }
}

}  // namespace
