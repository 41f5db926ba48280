// A plain TCP client for tests that speak to the server byte by byte (half-sent requests,
// floods, pipelining); every wait is bounded by socket time-outs.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace TestSupport {

class RawClient {
public:
    explicit RawClient(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        timeval bound{5, 0};
        setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        setsockopt(_fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(_fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return _connected; }
    // False once the server has stopped taking what is sent.
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // Reads until the text holds `count` whole answers, the server closes, or the bound passes.
    std::string Read(int count = 1) {
        std::string text;
        char buffer[4096];
        while (Answers(text) < count) {
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }
    // Reads until a head (an interim answer's too) has come.
    std::string ReadHead() {
        std::string text;
        char byte;
        while (text.find("\r\n\r\n") == std::string::npos && ::recv(_fd, &byte, 1, 0) == 1) text += byte;
        return text;
    }
    // The server closed its side: a read gives the end of the stream.
    bool ClosedByServer() {
        char byte;
        return ::recv(_fd, &byte, 1, 0) == 0;
    }

private:
    static int Answers(const std::string& text) {
        int count = 0;
        size_t at = 0;
        for (;;) {
            const size_t end = text.find("\r\n\r\n", at);
            if (end == std::string::npos) return count;
            const size_t length = text.find("Content-Length: ", at);
            size_t body = 0;
            if (length != std::string::npos && length < end) body = std::stoul(text.substr(length + 16));
            if (text.size() < end + 4 + body) return count;
            const bool informational = text.compare(at, 12, "HTTP/1.1 100") == 0;
            if (!informational) ++count;
            at = end + 4 + body;
        }
    }
    int _fd;
    bool _connected = false;
};

}  // namespace TestSupport
