// Level-triggered epoll over non-blocking sockets; each connection reads, then waits for its
// answer (not reading), then writes. Time-outs are swept a few times a second.
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace BrickVolley::Server {

namespace {
using Clock = std::chrono::steady_clock;
constexpr uint64_t kListenId = 0;
constexpr uint64_t kWakeId = 1;
constexpr int kBacklog = 4096;
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr size_t kReadChunk = 16 * 1024;
// After a refusal the rest of what the client sends is read and dropped for a moment, so that
// closing with unread bytes does not reset the connection before the client reads the refusal.
constexpr size_t kDrainBytes = 64 * 1024;
constexpr auto kDrainFor = std::chrono::seconds(1);

std::string Refusal(int status, const char* reason) {
    const std::string body = std::string(reason) + "\n";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::pair<std::string, int> PeerOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return {text, ntohs(v4.sin_port)};
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    std::string peer = text;
    if (peer.rfind("::ffff:", 0) == 0 && peer.find('.') != std::string::npos) peer = peer.substr(7);
    return {peer, ntohs(v6.sin6_port)};
}

// What the head of a request says about the rest of it.
struct Head {
    enum class Verdict { Acceptable, TooLarge, BodyTooLarge, BadLength, NeedsLength } verdict;
    size_t headBytes = 0;  // up to and including the empty line; 0 until it has come
    size_t bodyBytes = 0;
    bool expectsContinue = false;
};

Head ReadHead(const std::string& in, const FrontLimits& limits) {
    Head head{Head::Verdict::Acceptable};
    const size_t end = in.find("\r\n\r\n");
    const size_t scanned = end == std::string::npos ? in.size() : end + 2;
    size_t lines = 0;
    for (size_t at = in.find("\r\n"); at != std::string::npos && at < scanned; at = in.find("\r\n", at + 2)) ++lines;
    // The first line is the request line; a flood of short headers is caught before its end.
    if (lines > limits.maxHeaderCount + 1) return {Head::Verdict::TooLarge};
    if (end == std::string::npos) return in.size() > limits.maxHeadBytes ? Head{Head::Verdict::TooLarge} : head;
    head.headBytes = end + 4;
    if (head.headBytes > limits.maxHeadBytes) return {Head::Verdict::TooLarge};
    std::string_view rest(in.data(), end + 2);
    rest.remove_prefix(rest.find("\r\n") + 2);
    bool sawLength = false;
    while (!rest.empty()) {
        const size_t eol = rest.find("\r\n");
        const std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol + 2);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (SameLetters(name, "Content-Length")) {
            // Two lengths could frame the request one way here and another way later: refused.
            if (sawLength || value.empty() || value.size() > 12 ||
                value.find_first_not_of("0123456789") != std::string_view::npos) {
                return {Head::Verdict::BadLength};
            }
            sawLength = true;
            head.bodyBytes = std::stoull(std::string(value));
        } else if (SameLetters(name, "Transfer-Encoding")) {
            return {Head::Verdict::NeedsLength};
        } else if (SameLetters(name, "Expect") && SameLetters(value, "100-continue")) {
            head.expectsContinue = true;
        }
    }
    if (head.bodyBytes > limits.maxBodyBytes) return {Head::Verdict::BodyTooLarge};
    return head;
}

// The request as the handler sees it: without Expect, which the front has answered itself.
std::string WithoutExpect(std::string_view request, size_t headBytes) {
    std::string out;
    out.reserve(request.size());
    size_t at = 0;
    while (at < headBytes) {
        const size_t eol = request.find("\r\n", at) + 2;
        const std::string_view line = request.substr(at, eol - at);
        if (!(line.size() > 7 && SameLetters(line.substr(0, 7), "Expect:"))) out += line;
        at = eol;
    }
    out += request.substr(headBytes);
    return out;
}
}  // namespace

struct HttpFront::Loop {
    enum class State { Reading, Working, Writing, Draining };
    struct Connection {
        int fd = -1;
        std::string peer;              // the client's address as text
        int peerPort = 0;
        bool limited = true;           // counted against its address
        State state = State::Reading;
        std::string in;                // received, not yet handed on
        std::string out;               // the answer being sent
        size_t sent = 0;               // of out
        bool closeAfterWrite = false;  // a refusal, or the client asked
        bool continueSent = false;     // 100 Continue went out for this request
        std::optional<Head> head;      // of the request being read, once its blank line came
        size_t drained = 0;            // bytes dropped after a refusal
        Clock::time_point deadline;    // of the current state
    };
    struct Job {
        uint64_t id;          // the connection
        int fd;               // its socket, the request thread's alone until the answer is handed back
        std::string request;  // its exact bytes
        std::string peer;
        int peerPort;
        bool close;           // the connection ends after the answer
    };
    struct Answer {
        uint64_t id;           // the connection
        std::string response;  // what the request thread could not send at once
        bool close;
    };

    HttpFront& front;
    const FrontLimits& limits;
    int epoll = -1;
    uint64_t nextId = 2;                                    // ids 0 and 1 are the listener and the wake-up
    std::unordered_map<uint64_t, Connection> connections;  // by id, the epoll data
    std::unordered_map<std::string, int> perAddress;        // open connections per limited address
    bool stopping = false;                                  // no more accepting, draining
    bool acceptPaused = false;                              // out of descriptors a moment ago
    Clock::time_point drainUntil;
    Clock::time_point nextSweep;                            // of the time-outs

    // Shared with the request threads, under mutex.
    std::mutex mutex;
    std::condition_variable work;
    std::deque<Job> jobs;
    std::vector<Answer> answers;  // taken by the loop when the wake-up fires
    bool workersDone = false;
    std::vector<std::thread> workers;

    Loop(HttpFront& owner) : front(owner), limits(owner._limits) {}

    void Watch(uint64_t id, int fd, uint32_t events, int op) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = id;
        epoll_ctl(epoll, op, fd, &event);
    }

    void Release(Connection& c) {
        if (!c.limited) return;
        c.limited = false;
        auto count = perAddress.find(c.peer);
        if (count != perAddress.end() && --count->second <= 0) perAddress.erase(count);
    }

    void Close(uint64_t id) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        Release(it->second);
        ::close(it->second.fd);
        connections.erase(it);
    }

    // Best effort: the refusal is small and the connection ends right after it.
    void RefuseAndClose(uint64_t id, int status, const char* reason) {
        Connection& c = connections.at(id);
        c.out = Refusal(status, reason);
        c.sent = 0;
        c.closeAfterWrite = true;
        c.state = State::Writing;
        c.deadline = Clock::now() + limits.writeTimeout;
        Watch(id, c.fd, EPOLLOUT, EPOLL_CTL_MOD);
        Write(id);
    }

    void Accept() {
        for (int i = 0; i < 256; ++i) {
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            const int fd = accept4(front._listenFd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    // Out of descriptors: stop accepting a moment instead of spinning on the backlog.
                    acceptPaused = true;
                    Watch(kListenId, front._listenFd, 0, EPOLL_CTL_MOD);
                }
                return;
            }
            const int yes = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            auto [peer, port] = PeerOf(address);
            const uint64_t id = nextId++;
            Connection& c = connections[id];
            c.fd = fd;
            c.peer = peer;
            c.peerPort = port;
            c.limited = !limits.unlimited.contains(peer);
            c.deadline = Clock::now() + limits.idleTimeout;
            Watch(id, fd, EPOLLIN, EPOLL_CTL_ADD);
            if (static_cast<int>(connections.size()) > limits.maxConnections) {
                c.limited = false;
                RefuseAndClose(id, 503, "Service Unavailable");
                continue;
            }
            if (c.limited && ++perAddress[peer] > limits.connectionsPerAddress && limits.connectionsPerAddress > 0) {
                RefuseAndClose(id, 429, "Too Many Requests");
            }
        }
    }

    void Read(uint64_t id) {
        Connection& c = connections.at(id);
        char buffer[kReadChunk];
        const bool wasIdle = c.in.empty();
        // One read a turn keeps one fast client from starving the others.
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return Close(id);
        if (n < 0) return;
        c.in.append(buffer, static_cast<size_t>(n));
        if (wasIdle) c.deadline = Clock::now() + limits.readTimeout;
        Parse(id);
    }

    void Drain(uint64_t id) {
        Connection& c = connections.at(id);
        char buffer[kReadChunk];
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0 || (c.drained += static_cast<size_t>(n)) > kDrainBytes) Close(id);
    }

    void Parse(uint64_t id) {
        Connection& c = connections.at(id);
        if (c.in.empty()) return;
        // The head is read once: a body arriving in small pieces must not rescan it each time.
        if (!c.head) {
            const Head head = ReadHead(c.in, limits);
            switch (head.verdict) {
                case Head::Verdict::TooLarge: return RefuseAndClose(id, 431, "Request Header Fields Too Large");
                case Head::Verdict::BodyTooLarge: return RefuseAndClose(id, 413, "Payload Too Large");
                case Head::Verdict::BadLength: return RefuseAndClose(id, 400, "Bad Request");
                case Head::Verdict::NeedsLength: return RefuseAndClose(id, 411, "Length Required");
                case Head::Verdict::Acceptable: break;
            }
            if (head.headBytes == 0) return;  // the blank line has not come yet
            c.head = head;
        }
        const Head head = *c.head;
        if (c.in.size() < head.headBytes + head.bodyBytes) {
            if (head.expectsContinue && !c.continueSent) {
                c.continueSent = true;
                static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
            }
            return;
        }
        const size_t total = head.headBytes + head.bodyBytes;
        Job job{id, c.fd, head.expectsContinue ? WithoutExpect(std::string_view(c.in).substr(0, total), head.headBytes)
                                         : c.in.substr(0, total),
                c.peer, c.peerPort, stopping};
        c.in.erase(0, total);
        c.head.reset();
        c.continueSent = false;
        c.state = State::Working;
        // Out of the epoll set meanwhile: the loop neither reads nor closes it under the request thread.
        epoll_ctl(epoll, EPOLL_CTL_DEL, c.fd, nullptr);
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        work.notify_one();
    }

    void Write(uint64_t id) {
        Connection& c = connections.at(id);
        while (c.sent < c.out.size()) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EAGAIN) return;
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Close(id);
            c.sent += static_cast<size_t>(n);
        }
        if (c.closeAfterWrite) {
            ::shutdown(c.fd, SHUT_WR);
            Release(c);  // on its way out: its address may open another
            c.state = State::Draining;
            c.in.clear();
            c.deadline = Clock::now() + kDrainFor;
            Watch(id, c.fd, EPOLLIN, EPOLL_CTL_MOD);
            return;
        }
        if (stopping) return Close(id);
        c.out.clear();
        c.sent = 0;
        c.state = State::Reading;
        c.deadline = Clock::now() + (c.in.empty() ? limits.idleTimeout : limits.readTimeout);
        Watch(id, c.fd, EPOLLIN, EPOLL_CTL_MOD);
        Parse(id);  // a pipelined request may be waiting already
    }

    void TakeAnswers() {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(front._wakeFd, &count, sizeof count);
        std::vector<Answer> ready;
        {
            std::lock_guard lock(mutex);
            ready.swap(answers);
        }
        for (Answer& answer : ready) {
            auto it = connections.find(answer.id);
            if (it == connections.end()) continue;  // it timed out meanwhile
            Connection& c = it->second;
            c.out = std::move(answer.response);
            c.sent = 0;
            c.closeAfterWrite = answer.close;
            c.state = State::Writing;
            c.deadline = Clock::now() + limits.writeTimeout;
            Watch(answer.id, c.fd, EPOLLOUT, EPOLL_CTL_ADD);
            Write(answer.id);
        }
    }

    void BeginStop() {
        stopping = true;
        drainUntil = Clock::now() + limits.drainTimeout;
        epoll_ctl(epoll, EPOLL_CTL_DEL, front._listenFd, nullptr);
        ::close(front._listenFd);
        front._listenFd = -1;
        // Whoever is between requests, or still sending one, is let go now.
        std::vector<uint64_t> reading;
        for (const auto& [id, c] : connections)
            if (c.state == State::Reading || c.state == State::Draining) reading.push_back(id);
        for (uint64_t id : reading) Close(id);
    }

    void Sweep() {
        const auto now = Clock::now();
        nextSweep = now + kSweepEvery;
        if (acceptPaused && !stopping) {
            acceptPaused = false;
            Watch(kListenId, front._listenFd, EPOLLIN, EPOLL_CTL_MOD);
        }
        std::vector<uint64_t> late;
        for (const auto& [id, c] : connections)
            if (c.state != State::Working && c.deadline <= now) late.push_back(id);
        for (uint64_t id : late) Close(id);
    }

    void Worker() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                work.wait(lock, [&] { return workersDone || !jobs.empty(); });
                if (workersDone) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            bool close = job.close;
            std::string response = front._handler(job.request, job.peer, job.peerPort, close);
            // Sent from here at once, a turn of the loop sooner; what does not fit, the loop sends.
            size_t sent = 0;
            while (sent < response.size()) {
                const ssize_t n = ::send(job.fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n <= 0 && errno == EINTR) continue;
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            response.erase(0, sent);
            {
                std::lock_guard lock(mutex);
                answers.push_back({job.id, std::move(response), close});
            }
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(front._wakeFd, &one, sizeof one);
        }
    }

    void Serve() {
        epoll = epoll_create1(EPOLL_CLOEXEC);
        Watch(kListenId, front._listenFd, EPOLLIN, EPOLL_CTL_ADD);
        Watch(kWakeId, front._wakeFd, EPOLLIN, EPOLL_CTL_ADD);
        for (int i = 0; i < std::max(1, limits.threads); ++i) workers.emplace_back([this] { Worker(); });
        std::vector<epoll_event> events(1024);
        nextSweep = Clock::now() + kSweepEvery;
        for (;;) {
            if (!stopping && front._stopRequested) BeginStop();
            if (stopping && (connections.empty() || Clock::now() >= drainUntil)) break;
            const int n = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 50);
            for (int i = 0; i < n; ++i) {
                const uint64_t id = events[i].data.u64;
                if (id == kListenId) {
                    if (!stopping) Accept();
                } else if (id == kWakeId) {
                    TakeAnswers();
                } else if (auto it = connections.find(id); it != connections.end()) {
                    if (events[i].events & (EPOLLHUP | EPOLLERR)) Close(id);
                    else if (it->second.state == State::Reading) Read(id);
                    else if (it->second.state == State::Draining) Drain(id);
                    else if (it->second.state == State::Writing) Write(id);
                }
            }
            if (Clock::now() >= nextSweep) Sweep();
        }
        {
            std::lock_guard lock(mutex);
            workersDone = true;
        }
        work.notify_all();
        for (std::thread& worker : workers) worker.join();
        std::vector<uint64_t> left;
        for (const auto& entry : connections) left.push_back(entry.first);
        for (uint64_t id : left) Close(id);
        ::close(epoll);
    }
};

HttpFront::HttpFront(FrontLimits limits, Handler handler)
    : _limits(std::move(limits)), _handler(std::move(handler)), _wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

HttpFront::~HttpFront() {
    if (_listenFd >= 0) ::close(_listenFd);
    if (_wakeFd >= 0) ::close(_wakeFd);
}

bool HttpFront::Bind(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string where = host + ":" + std::to_string(port);
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        error = "cannot listen on " + where + ": unknown address";
        return false;
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR only: a restart may take the port from its own TIME_WAIT sockets, but
    // without SO_REUSEPORT a second live server cannot share it and split the clients.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const bool listening = fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, kBacklog) == 0;
    const int bindError = errno;
    freeaddrinfo(found);
    if (!listening) {
        error = bindError == EADDRINUSE ? "cannot listen on " + where + ": the address is already in use (is another server running there?)"
                                        : "cannot listen on " + where + ": " + std::strerror(bindError);
        if (fd >= 0) ::close(fd);
        return false;
    }
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = PeerOf(address).second;
    _listenFd = fd;
    return true;
}

void HttpFront::Run() {
    if (_listenFd < 0 || _stopRequested) return;
    Loop loop(*this);
    loop.Serve();
}

void HttpFront::Stop() {
    _stopRequested = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(_wakeFd, &one, sizeof one);
}

}  // namespace BrickVolley::Server
