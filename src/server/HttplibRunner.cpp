// The request is read from memory and the answer gathered in memory.
#include "server/HttplibRunner.h"

#include <algorithm>

namespace BrickVolley::Server {

namespace {
// One complete request in memory, its answer gathered in memory: the front owns the socket.
class MemoryStream : public httplib::Stream {
public:
    // The request is held as a view, not copied, so its bytes must outlive the stream; the peer
    // address is copied.
    MemoryStream(std::string_view request, const std::string& peer, int peerPort)
        : _request(request), _peer(peer), _peerPort(peerPort) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // Never reads past the request: with 100 bytes in all and 90 taken, a read of 16 gives 10
        // and the next gives 0, which stands for the end of the input.
        const size_t n = std::min(size, _request.size() - _position);
        std::copy_n(_request.data() + _position, n, ptr);
        _position += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        // Takes every byte at once, so there is no partial write to resume.
        _answer.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = _peer;
        port = _peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }
    std::string& Answer() { return _answer; }

private:
    std::string_view _request;
    size_t _position = 0;
    std::string _peer;
    int _peerPort;
    std::string _answer;
};

}  // namespace

std::string HttplibRunner::Answer(std::string_view request, const std::string& peer, int peerPort, bool& close) {
    MemoryStream stream(request, peer, peerPort);
    bool closed = false;
    process_request(stream, close, closed, nullptr);
    // Only ever turns close on: a true that came in from the front stays true whatever httplib
    // reports.
    close = close || closed;
    // Answer() returns a reference, so without the move the whole response would be copied out of
    // the dying stream.
    return std::move(stream.Answer());
}

}  // namespace BrickVolley::Server
