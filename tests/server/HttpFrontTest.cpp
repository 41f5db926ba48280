// The server's front door on real sockets on 127.0.0.1: slow clients, header floods, connection
// limits, the client address behind a trusted proxy, and made-up device ids.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "server/RawClient.h"
#include "support/TestScoreServer.h"

namespace {

using TestSupport::RawClient;
using BrickVolley::Server::ServerConfig;

// Starts score servers with chosen limits and talks to them over RawClient sockets, so that a
// request can be left unfinished, malformed or sent together with another. Status cuts an answer
// to its first line, and the checks compare that line. The limits go into a ServerConfig before
// the server starts, so a test that needs other limits or an unspent allowance starts another
// server. Where a refusal is expected, the result of Send is ignored: the server may close before
// it has taken all the bytes, and the answer read afterwards decides.
const std::string kDevice = "0123456789abcdef0123456789abcdef";

// Overwrites the end of kDevice with the decimal digits of n, copying both from the back so the
// length stays 32: Device(12) ends in "abcd12", Device(5) in "abcde5". n must not be negative, or
// a minus sign lands in the id.
std::string Device(int n) {
    std::string id = kDevice;
    const std::string digits = std::to_string(n);
    std::copy(digits.rbegin(), digits.rend(), id.rbegin());
    return id;
}

// An answer without a line end comes back whole, so the empty text of a timed-out read stays empty
// and fails the comparison with a status line.
std::string Status(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// An empty forwardedFor leaves the header out altogether instead of sending it with no value.
// Nothing is escaped, so both arguments must already be fit for a request line and a header.
std::string TopRequest(const std::string& device, const std::string& forwardedFor = {}) {
    std::string request = "GET /top?game=brickvolley&device=" + device + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!forwardedFor.empty()) request += "X-Forwarded-For: " + forwardedFor + "\r\n";
    return request + "\r\n";
}

TEST(HttpFront, SlowClientsDoNotHoldTheRequestThreads) {
    ServerConfig config;
    config.threads = 2;
    TestSupport::TestScoreServer server(config);
    // Far more half-sent requests than threads; none of them ever finishes its head.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 40; ++i) {
        // Kept in the vector so that the sockets stay open while the health checks run; a
        // RawClient closes its socket when it is destroyed.
        slow.push_back(std::make_unique<RawClient>(server.Port()));
        ASSERT_TRUE(slow.back()->Connected());
        // The text ends after one header line, without the blank line that would end the head, so
        // the server has to go on waiting for more.
        ASSERT_TRUE(slow.back()->Send("POST /score HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n"));
    }
    for (int i = 0; i < 5; ++i) {
        RawClient health(server.Port());
        ASSERT_TRUE(health.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        // If the 40 waiting heads held both threads, Read would give up after its five-second
        // socket time-out and Status would be empty.
        EXPECT_EQ(Status(health.Read()), "HTTP/1.1 200 OK");
    }
}

TEST(HttpFront, RefusesOversizeOrUnframedRequestsAndCloses) {
    // The head is left open here; each case adds its own headers and, except for the head with no
    // end, the blank line that closes it.
    const std::string start = "POST /score HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::string manyHeaders = start;
    for (int i = 0; i < 100; ++i) manyHeaders += "X-H" + std::to_string(i) + ": 1\r\n";
    const struct {
        const char* name;
        std::string request;
        const char* status;
    } cases[] = {
        {"too many headers", manyHeaders + "\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
        {"one header too long", start + "Cookie: " + std::string(9000, 'a') + "\r\n\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a head with no end", start + std::string(20000, 'a'), "HTTP/1.1 431 Request Header Fields Too Large"},
        {"body too large", start + "Content-Length: 20000000\r\n\r\n", "HTTP/1.1 413 Payload Too Large"},
        {"chunked body", start + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "HTTP/1.1 411 Length Required"},
        {"bad length", start + "Content-Length: -5\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two lengths", start + "Content-Length: 0\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 400 Bad Request"},
    };
    TestSupport::TestScoreServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs its own connection, because the server is expected to close it after
        // refusing.
        RawClient client(server.Port());
        client.Send(c.request);
        EXPECT_EQ(Status(client.Read()), c.status);
        // Read stops once it has a whole answer, so the end of the stream is still there to be
        // seen. A time-out or a reset does not count as closed, since recv then gives -1 and not
        // 0.
        EXPECT_TRUE(client.ClosedByServer());
    }
    // The server is still there for everyone else.
    httplib::Client http("127.0.0.1", server.Port());
    const auto res = http.Get("/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(HttpFront, AHeaderFloodIsCutOffEarly) {
    TestSupport::TestScoreServer server;
    RawClient client(server.Port());
    ASSERT_TRUE(client.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    // A million headers would be 8 MB; the server stops taking them long before.
    size_t sent = 0;
    // One line is 8 bytes, so a block is 8000 bytes and 1000 headers, which is why the loop adds
    // 1000 for each block sent.
    const std::string block = [] {
        std::string lines;
        for (int i = 0; i < 1000; ++i) lines += "X-A: b\r\n";
        return lines;
    }();
    while (sent < 1000000 && client.Send(block)) sent += 1000;
    // The loop also ends when a send merely times out, so this check alone would pass for a server
    // that had just stopped reading; the status checked next tells the two apart.
    EXPECT_LT(sent, 1000000u);
    // Refused, not merely stalled.
    EXPECT_EQ(Status(client.Read()), "HTTP/1.1 431 Request Header Fields Too Large");
}

TEST(HttpFront, KeepsAliveAnswersPipelinedRequestsAndExpectContinue) {
    TestSupport::TestScoreServer server;
    RawClient client(server.Port());
    const std::string health = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // Both requests leave in one Send, so the second is already on its way before the first has
    // been answered.
    ASSERT_TRUE(client.Send(health + health));
    const std::string two = client.Read(2);
    EXPECT_EQ(Status(two), "HTTP/1.1 200 OK");
    // The search starts at 10, inside the first status line, so only a second one can be found.
    EXPECT_NE(two.find("HTTP/1.1 200 OK", 10), std::string::npos);

    const std::string body = "score=12&game_name=brickvolley&device_id=" + kDevice;
    // Only the head goes out now; the body waits until the interim answer has been read, as a
    // client that sends Expect would do.
    ASSERT_TRUE(client.Send("POST /score HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                            "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
    // ReadHead takes one byte at a time and stops at the blank line, so nothing of the final
    // answer is swallowed.
    EXPECT_EQ(client.ReadHead(), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(client.Send(body));
    const std::string answer = client.Read();
    EXPECT_EQ(Status(answer), "HTTP/1.1 200 OK");
    // Read does not count a 100 as an answer but keeps its text, so a second interim answer would
    // show up here.
    EXPECT_EQ(answer.find("100 Continue"), std::string::npos);
    EXPECT_EQ(answer.substr(answer.size() - 3), "ok\n");
}

TEST(HttpFront, LimitsOpenConnectionsPerAddressButNotForATrustedProxy) {
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted proxy" : "player");
        ServerConfig config;
        config.connectionsPerAddress = 4;
        if (trusted) config.trustedProxies = {"127.0.0.1"};
        TestSupport::TestScoreServer server(config);
        std::vector<std::unique_ptr<RawClient>> open;
        for (int i = 0; i < 4; ++i) {
            open.push_back(std::make_unique<RawClient>(server.Port()));
            ASSERT_TRUE(open.back()->Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
            // Reading the answer before opening the next connection proves that this one was
            // admitted, so exactly four are held when the fifth arrives.
            EXPECT_EQ(Status(open.back()->Read()), "HTTP/1.1 200 OK");
        }
        RawClient fifth(server.Port());
        fifth.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_EQ(Status(fifth.Read()), trusted ? "HTTP/1.1 200 OK" : "HTTP/1.1 429 Too Many Requests");
        // A closed connection gives its place back.
        open.pop_back();
        if (!trusted) {
            bool admitted = false;
            // The server notices the closed socket in its own time, so one attempt could come too
            // early. Each refused attempt closes its own connection before the next one starts.
            for (int i = 0; i < 100 && !admitted; ++i) {
                RawClient again(server.Port());
                again.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                admitted = Status(again.Read()) == "HTTP/1.1 200 OK";
            }
            EXPECT_TRUE(admitted);
        }
    }
}

TEST(HttpFront, XForwardedForCountsOnlyFromATrustedProxy) {
    const struct {
        const char* name;
        bool trusted;
        std::vector<std::string> forwardedFor;  // one per request, three requests
        std::string third;                      // the third answer's status
    } cases[] = {
        {"untrusted peer, claims ignored", false, {"10.0.0.1", "10.0.0.2", "10.0.0.3"}, "HTTP/1.1 429 Too Many Requests"},
        {"trusted proxy, three players", true, {"10.0.0.1", "10.0.0.2", "10.0.0.3"}, "HTTP/1.1 200 OK"},
        {"trusted proxy, one player", true, {"10.0.0.1", "10.0.0.1", "10.0.0.1"}, "HTTP/1.1 429 Too Many Requests"},
        // Each proxy appends: what the player wrote on the left is not believed.
        {"player's own claims before the proxy's", true, {"1.1.1.1, 10.0.0.9", "2.2.2.2, 10.0.0.9", "3.3.3.3, 10.0.0.9"},
         "HTTP/1.1 429 Too Many Requests"},
        {"a chain of trusted proxies", true, {"10.0.0.1, 127.0.0.1", "10.0.0.2, 127.0.0.1", "10.0.0.3, 127.0.0.1"}, "HTTP/1.1 200 OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerConfig config;
        config.addressPerMinute = 1;
        // Two requests fit the burst and one a minute comes back, so the third is refused exactly
        // when all three are counted for the same address.
        config.addressBurst = 2;
        if (c.trusted) config.trustedProxies = {"127.0.0.1"};
        // A new server for each case, so no allowance spent by one case is missing in the next.
        TestSupport::TestScoreServer server(config);
        RawClient client(server.Port());
        std::string last;
        for (const std::string& claim : c.forwardedFor) {
            ASSERT_TRUE(client.Send(TopRequest(kDevice, claim)));
            last = Status(client.Read());
        }
        EXPECT_EQ(last, c.third);
    }
}

TEST(HttpFront, LimitsNewDeviceIdsPerAddress) {
    ServerConfig config;
    config.newDevicesPerMinute = 1;
    config.newDeviceBurst = 5;
    config.trustedProxies = {"127.0.0.1"};
    TestSupport::TestScoreServer server(config);
    RawClient client(server.Port());
    // Adds a mark when the answer speaks of new devices, so a 429 from this limit cannot be
    // confused with one from another limit.
    auto ask = [&](const std::string& device, const std::string& player) {
        client.Send(TopRequest(device, player));
        const std::string answer = client.Read();
        return Status(answer) + (answer.find("new devices") != std::string::npos ? " new devices" : "");
    };
    // Five unknown ids use up the burst of 5, so Device(5), the sixth, is the first to be refused.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ask(Device(i), "10.0.0.1"), "HTTP/1.1 200 OK") << i;
    EXPECT_EQ(ask(Device(5), "10.0.0.1"), "HTTP/1.1 429 Too Many Requests new devices");
    // Devices already seen go on playing, and another address has its own allowance.
    EXPECT_EQ(ask(Device(0), "10.0.0.1"), "HTTP/1.1 200 OK");
    // The id refused a moment ago is accepted here, so the refusal belonged to the address and not
    // to the device.
    EXPECT_EQ(ask(Device(5), "10.0.0.2"), "HTTP/1.1 200 OK");
}

}  // namespace
