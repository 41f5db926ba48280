// The server's own front door: one epoll thread accepts connections and reads each request whole
// (head and body, under limits and time-outs), so a slow or hostile client holds a small buffer,
// never a request thread; only complete requests reach the pool of request threads.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace BrickVolley::Server {

struct FrontLimits {
    int threads = 8;                       // request threads
    size_t maxHeadBytes = 8192;            // request line and headers; more gets 431
    size_t maxHeaderCount = 64;            // header lines; more gets 431
    size_t maxBodyBytes = 16 * 1024;       // more gets 413 before the body is read
    int connectionsPerAddress = 64;        // open connections per client address; 0: no limit
    int maxConnections = 60000;            // open connections in all
    std::set<std::string> unlimited;       // addresses the per-address limit leaves alone (proxies)
    std::chrono::milliseconds readTimeout{5000};   // a request, from its first byte to its last
    std::chrono::milliseconds idleTimeout{10000};  // a kept-alive connection between requests
    std::chrono::milliseconds writeTimeout{5000};  // an answer, from ready to sent
    std::chrono::milliseconds drainTimeout{3000};  // answers in progress when stopping
};

class HttpFront {
public:
    // Answers one complete request (its exact bytes) from peer; returns the whole response.
    // close comes in true when the connection ends after this answer, and may be set true.
    using Handler = std::function<std::string(std::string_view request, const std::string& peer, int peerPort, bool& close)>;

    HttpFront(FrontLimits limits, Handler handler);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens; port 0 takes a free one. An address already in use is refused, with
    // the reason, instead of shared with the server already there.
    bool Bind(const std::string& host, int port, std::string& error);
    int Port() const { return _port; }
    // Serves until Stop; then answers what is in progress (at most drainTimeout) and returns.
    void Run();
    // From any thread, before or during Run.
    void Stop();

private:
    struct Loop;  // the state of one Run
    FrontLimits _limits;
    Handler _handler;
    int _listenFd = -1;                       // from Bind until Run stops accepting
    int _wakeFd = -1;                         // an eventfd: answers ready, or Stop
    int _port = 0;                            // the bound port
    std::atomic<bool> _stopRequested{false};  // Stop has been called
};

}  // namespace BrickVolley::Server
