// The score client against a real server on 127.0.0.1, and against servers that misbehave.
#include <httplib.h>

#include <thread>

#include "online/OnlineFixture.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace {

using Harnoth::GameComponents::CloudScoreManager::TopScoreDataType;
using OnlineTest::Device;
using OnlineTest::OnlineFixture;
using Platform::LogCapture;

// Runs the score client against a real score server with its rate limits switched off, and against
// RawServer, which gives whatever answer a test wants. Requests run as routines, so a test starts
// them, steps the world until they have settled, and only then looks at the results. The objects
// posted and name hold the score and nickname confirmed so far, and a failed request must leave
// them as they were. Fetch collects the outcome of one request for the boards.
BrickVolley::Server::ServerConfig Unlimited() {
    BrickVolley::Server::ServerConfig config;
    config.devicePerMinute = 0;
    config.addressPerMinute = 0;
    return config;
}

// A server of the test's own making, for answers a real score server never gives.
class RawServer {
public:
    // Answers every GET and POST with the handler, whatever the path. The handler runs on the
    // server's side while the test goes on, so what it captures has to outlive this object. The
    // constructor returns only once the server is running, or the first request could be refused.
    explicit RawServer(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
        _http.Get(".*", handler);
        _http.Post(".*", handler);
        // Lets the system choose a free port. It is bound before the thread starts, so Url() has
        // the right number from the beginning.
        _port = _http.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _http.listen_after_bind(); });
        while (!_http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping makes the listening call return, so that the join can end. Without the join,
    // destroying a thread still joinable would terminate the program.
    ~RawServer() {
        _http.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::atomic<int> hits{0};

private:
    httplib::Server _http;
    int _port = 0;
    std::thread _thread;
};

// While neither data nor failed is set, the request is still under way.
struct Fetch {
    std::optional<TopScoreDataType> data;
    bool failed = false;
    bool Done() const { return data || failed; }
};

// Both callbacks keep a reference to the fetch, so the caller has to wait for the end of the
// request before it goes out of scope.
void Start(OnlineFixture& f, Fetch& fetch) {
    f.client.GetTopScore([&fetch](const TopScoreDataType& data) { fetch.data = data; }, [&fetch] { fetch.failed = true; });
}

TEST_F(OnlineFixture, PostsOnlyAScoreAboveTheConfirmedOne) {
    TestSupport::TestScoreServer server(Unlimited());
    PointAt(server.Url());
    posted.SetValue(100);
    // The counter is shared by the whole process, so tests compare it with an earlier reading and
    // not with zero.
    const uint64_t before = Platform::HttpClient::SentCount();
    client.ReportScore(100);
    ASSERT_TRUE(Settle());
    // A score equal to the confirmed one is stopped in the client; no request goes out.
    EXPECT_EQ(Platform::HttpClient::SentCount(), before);
    EXPECT_EQ(posted.Value(), 100);

    LogCapture log;
    client.ReportScore(101);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Platform::HttpClient::SentCount(), before + 1);
    EXPECT_EQ(posted.Value(), 101);
    EXPECT_TRUE(log.Contains("IePostScore: 100 | 101"));
    EXPECT_TRUE(log.Contains("Score Form upload complete!"));
    EXPECT_TRUE(log.Contains("Posted Score: 101 of DeviceID:" + Device(1) + "; Name:"));
}

TEST_F(OnlineFixture, TheBoardsShowTheScoreAndTheChangedNickname) {
    TestSupport::TestScoreServer server(Unlimited());
    PointAt(server.Url());
    client.ReportScore(1500);
    ASSERT_TRUE(Settle());
    client.UpdateName("Ann");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(name.Value(), "Ann");

    Fetch fetch;
    Start(*this, fetch);
    ASSERT_TRUE(StepUntil([&] { return fetch.Done(); }));
    ASSERT_TRUE(fetch.data);
    // A score posted just now falls into all four spans, so each board has the same single entry.
    for (const auto* span : {&fetch.data->today, &fetch.data->week, &fetch.data->month, &fetch.data->allTime}) {
        ASSERT_EQ(span->topScores.size(), 1u);
        EXPECT_EQ(span->topScores[0].name, "Ann");
        EXPECT_EQ(span->topScores[0].score, 1500);
        EXPECT_EQ(span->topScores[0].rank, 1);
        EXPECT_EQ(span->userScore.rank, 1);
        EXPECT_EQ(span->userScore.score, 1500);
        EXPECT_EQ(span->userScore.name, "Ann");
    }
}

TEST_F(OnlineFixture, TwoPlayersRacingScoresBothLand) {
    TestSupport::TestScoreServer server(Unlimited());
    PointAt(server.Url());
    Harnoth::GameComponents::CloudScoreManager::CloudScoreManager other;
    other.GAME_NAME = client.GAME_NAME;
    other.urlPost = client.urlPost;
    // Without its own device id the second client would count as the same player, and the board
    // would have one row, not two.
    other.deviceIdOverride = Device(2);
    client.ReportScore(300);
    other.ReportScore(700);
    client.ReportScore(500);  // overlaps the first: the larger is kept
    ASSERT_TRUE(Settle());
    // The client had 300 and 500 under way together. Whichever answer comes last, the confirmed
    // score must end at the larger one.
    EXPECT_EQ(posted.Value(), 500);
    Fetch fetch;
    Start(*this, fetch);
    ASSERT_TRUE(StepUntil([&] { return fetch.Done(); }));
    ASSERT_TRUE(fetch.data);
    ASSERT_EQ(fetch.data->allTime.topScores.size(), 2u);
    EXPECT_EQ(fetch.data->allTime.topScores[0].score, 700);
    // 700 from the other device stands first, so this player's 500 has rank 2.
    EXPECT_EQ(fetch.data->allTime.userScore.rank, 2);
}

TEST_F(OnlineFixture, AServerThatIsDownFailsEveryRequest) {
    // Nobody listens on a port that was just found free, so connecting fails.
    PointAt("http://127.0.0.1:" + std::to_string(TestSupport::FreePort()));
    client.ReportScore(50);
    client.UpdateName("Bob");
    Fetch fetch;
    Start(*this, fetch);
    // The end of the fetch says nothing about the score and the name change, which run beside it.
    // Waiting until no routine is left covers all three.
    ASSERT_TRUE(StepUntil([&] { return fetch.Done() && world.Engine().Routines().RunningCount() == 0; }));
    EXPECT_TRUE(fetch.failed);
    EXPECT_EQ(posted.Value(), 0);
    EXPECT_EQ(name.Value(), "");
    // Nothing was queued: the same score is sent again next time.
    const uint64_t before = Platform::HttpClient::SentCount();
    client.ReportScore(50);
    ASSERT_TRUE(Settle());
    // The failed attempt left posted at 0, so 50 is still above the confirmed score and goes out
    // again.
    EXPECT_EQ(Platform::HttpClient::SentCount(), before + 1);
}

TEST_F(OnlineFixture, ASlowServerTimesOut) {
    RawServer slow([](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        res.set_content("{}", "application/json");
    });
    PointAt(slow.Url());
    client.timeOut = 1;
    Fetch fetch;
    const auto started = std::chrono::steady_clock::now();
    Start(*this, fetch);
    ASSERT_TRUE(StepUntil([&] { return fetch.Done(); }, 10));
    EXPECT_TRUE(fetch.failed);
    // The handler sleeps for 2500 ms, so a fetch that ends in under 2400 ms was ended by the
    // client's limit of one second and not by the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2400));
}

TEST_F(OnlineFixture, ErrorsGarbageAndHugeAnswersNeverReachTheBoards) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool logged;  // the reason is in the log
    };
    // The first two fail by their status. The next three arrive with status 200 and fail when
    // read, which is why a reason is expected in the log. The last body is 2 << 20 = 2097152
    // spaces.
    const std::vector<Case> cases = {
        {"HTTP 500", 500, "oops", false},
        {"HTTP 404", 404, "{}", false},
        {"not JSON", 200, "<html>garbage", true},
        {"a fractional entry", 200, R"({"DATA":{"TOP_TODAY":[{"rank":1,"NICKNAME":"a","TODAY":12.5}]}})", true},
        {"an entry without score", 200, R"({"DATA":{"TOP_TODAY":[{"rank":1,"NICKNAME":"a"}]}})", true},
        {"2 MB body", 200, std::string(2 << 20, ' '), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a server of its own, which lives for one round of the loop and so never
        // outlasts the case it refers to.
        RawServer server([&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        PointAt(server.Url());
        LogCapture log;
        Fetch fetch;
        Start(*this, fetch);
        ASSERT_TRUE(Settle());
        // Every one of them fails: the caller can tell the player.
        EXPECT_FALSE(fetch.data);
        EXPECT_TRUE(fetch.failed);
        if (c.logged) {
            EXPECT_FALSE(log.Lines().empty());
        }
    }
}

TEST_F(OnlineFixture, FailedSubmissionsAndNameChangesChangeNothing) {
    // The real server is replaced by one that refuses everything, so both the score and the
    // nickname reach a server and come back with an error.
    RawServer broken([](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    PointAt(broken.Url());
    name.SetValue("Old");
    posted.SetValue(10);
    client.ReportScore(20);
    client.UpdateName("New");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(posted.Value(), 10);
    EXPECT_EQ(name.Value(), "Old");
}

TEST_F(OnlineFixture, TheFetchAddressReplacesEveryPlaceholder) {
    client.urlGetTop = "http://h/top/{0}/{1}?g={0}&d={1}&x={2}";
    // {0} is the game's name and {1} the device, filled in wherever they occur. {2} has no value
    // and stays as it is.
    EXPECT_EQ(client.TopScoreUrl("dev"), "http://h/top/brickvolley/dev?g=brickvolley&d=dev&x={2}");
}

// The answer's lenient reading, without a network.
TEST_F(OnlineFixture, ReadsTheAnswerLeniently) {
    posted.SetValue(42);
    name.SetValue("Local");
    std::string error;
    // Numbers may come as strings, as with the rank "7" and the score "1500", and keys may be
    // missing without failing the answer.
    auto data = client.ParseTopScore(R"({"DATA":{"NICKNAME":"Server","USER_RANK_TODAY":"7","USER_SCORE_TODAY":0,
        "USER_RANK_WEEK":3.9,"USER_SCORE_WEEK":88,"USER_SCORE_ALL_TIME":999,
        "TOP_TODAY":[{"rank":1,"NICKNAME":"a","TODAY":"1500"},{"NICKNAME":"b","TODAY":1500}]}})",
                                     error);
    ASSERT_TRUE(data) << error;
    // Reading an answer also has a lasting effect: the nickname found in it replaces the local
    // one.
    EXPECT_EQ(name.Value(), "Server");
    ASSERT_EQ(data->today.topScores.size(), 2u);
    EXPECT_EQ(data->today.topScores[0].score, 1500);
    EXPECT_EQ(data->today.topScores[1].score, 1500);
    // The second entry has no rank, which reads as 0 and does not drop the entry.
    EXPECT_EQ(data->today.topScores[1].rank, 0);
    EXPECT_EQ(data->today.userScore.rank, 7);
    EXPECT_EQ(data->today.userScore.score, 42);  // 0 on the server: the confirmed score
    // The player's own rank of 3.9 is cut to 3, whereas a fractional score in a board entry makes
    // the whole answer fail.
    EXPECT_EQ(data->week.userScore.rank, 3);
    EXPECT_EQ(data->week.userScore.score, 88);
    // Without its own rank key the all-time rank is read from the all-time score.
    EXPECT_EQ(data->allTime.userScore.rank, 999);
    EXPECT_EQ(data->allTime.userScore.name, "Server");

    data = client.ParseTopScore(R"({"DATA":{"USER_RANK_ALL_TIME":4,"USER_SCORE_ALL_TIME":999}})", error);
    ASSERT_TRUE(data);
    // With its own key present the rank is 4, and the score of 999 no longer stands in for it.
    EXPECT_EQ(data->allTime.userScore.rank, 4);

    // An object without DATA is still a valid answer: empty boards, rank 0 and the confirmed score
    // of 42. The nickname is emptied, not kept.
    data = client.ParseTopScore(R"({"OTHER":1})", error);
    ASSERT_TRUE(data);
    EXPECT_EQ(name.Value(), "");
    EXPECT_TRUE(data->month.topScores.empty());
    EXPECT_EQ(data->month.userScore.rank, 0);
    EXPECT_EQ(data->month.userScore.score, 42);
}

}  // namespace
