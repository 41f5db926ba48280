// The score server over real HTTP: protocol, spans, hostile input, rate limits, restarts, both stores.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <ctime>
#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <thread>

#include "server/RedisScoreStore.h"
#include "server/SqliteScoreStore.h"
#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

namespace {

using BrickVolley::Server::ServerConfig;
using nlohmann::json;
using TestSupport::TestScoreServer;

const std::string kGame = "brickvolley";

// The 32 lowercase hex digits and the closing zero fill the 33 bytes exactly. The width is fixed,
// so for the non-negative numbers used here the identifiers sort as text in the order of n, which
// the tests on tied scores count on.
std::string Device(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

// The two unset strings in each item are httplib's file name and content type, which plain form
// fields do not need. The nickname field is part of the form even when the caller leaves it at its
// default.
httplib::MultipartFormDataItems ScoreForm(const std::string& score, const std::string& device,
                                          const std::string& nickname = "", const std::string& game = kGame) {
    return {{"score", score, "", ""}, {"game_name", game, "", ""}, {"device_id", device, "", ""}, {"nickname", nickname, "", ""}};
}

class Client {
public:
    // A server that hangs ends the request after ten seconds without a response, so the test fails
    // instead of blocking the run.
    explicit Client(int port) : _http("127.0.0.1", port) { _http.set_read_timeout(10, 0); }
    int PostScore(const std::string& score, const std::string& device, const std::string& nickname = "",
                  const std::string& game = kGame) {
        auto res = _http.Post("/score", ScoreForm(score, device, nickname, game));
        // 0 means that no response came at all. It is no HTTP status, so it fails a check for 200
        // as well as one for a 4xx answer.
        return res ? res->status : 0;
    }
    int PostNickname(const std::string& device, const std::string& nickname) {
        auto res = _http.Post("/nickname", httplib::MultipartFormDataItems{
                                               {"game_name", kGame, "", ""}, {"device_id", device, "", ""}, {"new_nickname", nickname, "", ""}});
        return res ? res->status : 0;
    }
    json Top(const std::string& device) {
        auto res = _http.Get(("/top?game=" + kGame + "&device=" + device).c_str());
        // A failed request gives a null value rather than an exception. Checks on its fields then
        // fail, but two failed calls compare equal, so a test comparing two answers also needs a
        // check on the contents.
        if (!res || res->status != 200) return json();
        return json::parse(res->body);
    }
    // For requests the helpers do not build, or where a missing response must be told apart from a
    // status.
    httplib::Client& Http() { return _http; }

private:
    httplib::Client _http;
};

// A rate of 0 switches a limit off. The tests send from a single address, some of them hundreds of
// posts in a row, so with limits on they would meet 429 answers that have nothing to do with what
// they check.
ServerConfig Unlimited() {
    ServerConfig config;
    config.devicePerMinute = 0;
    config.addressPerMinute = 0;
    return config;
}

// Each test runs against both stores.
class ScoreServerStores : public ::testing::TestWithParam<std::string> {
protected:
    // For sqlite no store is handed over and TestScoreServer is left to provide one. For redis the
    // first call starts the process and later calls return further stores on that same process,
    // which is how two servers come to share data.
    std::unique_ptr<BrickVolley::Server::IScoreStore> MakeStore() {
        if (GetParam() == "sqlite") return nullptr;
        if (!_redis) _redis = std::make_unique<TestSupport::TestRedis>();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a store.
        EXPECT_TRUE(_redis->Running()) << "redis-server could not be started (scripts/setup installs it)";
        return _redis->Store();
    }
    // The fixture is built anew for each test, so no scores carry over. As a fixture member it
    // also outlives the servers, which are locals of the test body.
    std::unique_ptr<TestSupport::TestRedis> _redis;
};

TEST_P(ScoreServerStores, ServesTheWholeProtocol) {
    TestScoreServer server(Unlimited(), MakeStore());
    Client client(server.Port());
    ASSERT_EQ(client.PostScore("500", Device(1), "Ann"), 200);
    ASSERT_EQ(client.PostScore("900", Device(2), "Bob"), 200);
    ASSERT_EQ(client.PostScore("500", Device(3)), 200);
    ASSERT_EQ(client.PostScore("300", Device(1), "Ann"), 200);  // below the best: kept at 500
    // Device 3 posted no nickname of its own. The boards below list it as "Cleo", so the spaces
    // around a name are trimmed before it is kept.
    ASSERT_EQ(client.PostNickname(Device(3), "  Cleo  "), 200);

    const json top = client.Top(Device(1));
    // The value is const, and the const operator[] of the JSON library requires the key to exist,
    // so its presence is asserted before it is read.
    ASSERT_TRUE(top.contains("DATA")) << top.dump();
    const json& data = top["DATA"];
    EXPECT_EQ(data["NICKNAME"], "Ann");
    // The scores were all posted a moment ago, so the four periods must hold the same three
    // entries under their different key names: 900, 500 and 500 with the ranks 1, 2 and 2.
    for (const auto& [board, scoreKey, rankKey, userKey] :
         {std::tuple{"TOP_TODAY", "TODAY", "USER_RANK_TODAY", "USER_SCORE_TODAY"},
          {"TOP_WEEK", "WEEK", "USER_RANK_WEEK", "USER_SCORE_WEEK"},
          {"TOP_MONTH", "MONTH", "USER_RANK_MONTH", "USER_SCORE_MONTH"},
          {"TOP_ALL_TIME", "ALL_TIME", "USER_RANK_ALL_TIME", "USER_SCORE_ALL_TIME"}}) {
        SCOPED_TRACE(board);
        const json& entries = data[board];
        // Fatal, because the lines below index up to entry 2.
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0]["NICKNAME"], "Bob");
        EXPECT_EQ(entries[0][scoreKey], 900);
        EXPECT_EQ(entries[0]["rank"], 1);
        // Equal scores share a rank; the greater device identifier is listed first.
        EXPECT_EQ(entries[1]["NICKNAME"], "Cleo");
        EXPECT_EQ(entries[1]["rank"], 2);
        EXPECT_EQ(entries[2]["NICKNAME"], "Ann");
        EXPECT_EQ(entries[2]["rank"], 2);
        EXPECT_EQ(entries[2][scoreKey], 500);
        // The player's own rank follows the same rule as the board: one score, 900, lies above
        // 500, so the rank is 2 although Ann is listed third.
        EXPECT_EQ(data[rankKey], 2);
        EXPECT_EQ(data[userKey], 500);
    }
    // A device that never scored: no rank, no score, empty nickname.
    const json stranger = client.Top(Device(9))["DATA"];
    // Ranks start at 1, which leaves 0 free to mean "not ranked".
    EXPECT_EQ(stranger["USER_RANK_TODAY"], 0);
    EXPECT_EQ(stranger["USER_SCORE_ALL_TIME"], 0);
    EXPECT_EQ(stranger["NICKNAME"], "");
}

TEST_P(ScoreServerStores, GivesAFirstNicknameAndKeepsAChangedOne) {
    TestScoreServer server(Unlimited(), MakeStore());
    Client client(server.Port());
    ASSERT_EQ(client.PostScore("10", Device(0xabcd0000)), 200);
    // The post carried no nickname, so the server supplied a name itself.
    EXPECT_EQ(client.Top(Device(0xabcd0000))["DATA"]["NICKNAME"], "Player 0000");
    // The name holds a two-byte UTF-8 letter, which has to come back unchanged through form, store
    // and JSON.
    ASSERT_EQ(client.PostNickname(Device(0xabcd0000), "Zoë"), 200);
    ASSERT_EQ(client.PostScore("20", Device(0xabcd0000), "Other"), 200);  // a submission does not rename
    EXPECT_EQ(client.Top(Device(0xabcd0000))["DATA"]["NICKNAME"], "Zoë");
}

TEST_P(ScoreServerStores, RacingSubmissionsKeepTheBest) {
    TestScoreServer server(Unlimited(), MakeStore());
    std::vector<std::thread> racers;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop goes on changing t while the
        // racers run. Each racer opens its own client, so the requests really overlap on the
        // server.
        racers.emplace_back([&server, t] {
            Client client(server.Port());
            // The values interleave without repeating: the racers start at 1000, 1001, 1002 and
            // 1003 and step by 4. A lower score therefore often arrives after a higher one and
            // must not replace it.
            for (int i = 0; i < 50; ++i) client.PostScore(std::to_string(1000 + i * 4 + t), Device(7));
        });
    }
    // The joins come before the read, so the answer reflects all 200 submissions.
    for (auto& racer : racers) racer.join();
    Client client(server.Port());
    const json data = client.Top(Device(7))["DATA"];
    // The greatest value sent is 1000 + 196 + 3 = 1199, from the last round of racer 3.
    EXPECT_EQ(data["USER_SCORE_ALL_TIME"], 1000 + 49 * 4 + 3);
    // However many submissions raced, the device takes up one line on the board.
    EXPECT_EQ(data["TOP_TODAY"].size(), 1u);
}

// The last second of a Sunday at least a week ahead, so that Redis keys expiring at the end of
// their real period are still there.
std::chrono::system_clock::time_point SundayNight() {
    const time_t ahead = std::time(nullptr) + 8 * 86400;
    std::tm parts{};
    gmtime_r(&ahead, &parts);
    // Days from that date to the next Sunday, with tm_wday 0 for Sunday: a Wednesday (3) gives 4,
    // and the modulo turns the 7 of a Sunday into 0. The sum with tm_mday may pass the end of the
    // month, as in 30 + 4 = 34, so Utc has to carry it over.
    const int daysToSunday = (7 - parts.tm_wday) % 7;
    return TestScoreServer::Utc(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday + daysToSunday, 23, 59, 59);
}

TEST_P(ScoreServerStores, DaysAndWeeksEndAtMidnightUtc) {
    TestScoreServer server(Unlimited(), MakeStore());
    Client client(server.Port());
    using std::chrono::seconds;
    const auto sunday = SundayNight();
    // The server's clock is set, not the machine's, so the test can cross midnight without waiting
    // for it.
    server.SetTime(sunday);
    ASSERT_EQ(client.PostScore("100", Device(1)), 200);
    json data = client.Top(Device(1))["DATA"];
    EXPECT_EQ(data["USER_SCORE_TODAY"], 100);
    EXPECT_EQ(data["USER_SCORE_WEEK"], 100);

    server.SetTime(sunday + seconds(1));  // Monday, midnight
    data = client.Top(Device(1))["DATA"];
    // Day and week end in the same second here. The month boards are left out of the checks,
    // because this Monday may also be the first of a month.
    EXPECT_EQ(data["TOP_TODAY"].size(), 0u);
    EXPECT_EQ(data["USER_SCORE_TODAY"], 0);
    EXPECT_EQ(data["USER_RANK_TODAY"], 0);
    EXPECT_EQ(data["TOP_WEEK"].size(), 0u);
    // The end of a period empties that period's board and leaves the all-time score alone.
    EXPECT_EQ(data["USER_SCORE_ALL_TIME"], 100);

    // 40 is below the all-time best of 100, yet it must count for the new day and week: the best
    // is kept per period.
    ASSERT_EQ(client.PostScore("40", Device(1)), 200);
    // One second reaches Monday midnight, two days and an hour more give Wednesday 01:00. Monday's
    // score has left the daily board but still stands in the weekly one.
    server.SetTime(sunday + seconds(1 + 2 * 86400 + 3600));  // Wednesday, same week
    data = client.Top(Device(1))["DATA"];
    EXPECT_EQ(data["USER_SCORE_TODAY"], 0);
    EXPECT_EQ(data["USER_SCORE_WEEK"], 40);
    EXPECT_EQ(data["USER_RANK_ALL_TIME"], 1);
}

TEST_P(ScoreServerStores, MonthsEndOnTheFirst) {
    TestScoreServer server(Unlimited(), MakeStore());
    Client client(server.Port());
    // Far enough ahead that the month boundary tested below lies in the future. From 10 March, 40
    // days lead to 19 April, and the boundary is then midnight on 1 May.
    const time_t ahead = std::time(nullptr) + 40 * 86400;
    std::tm parts{};
    gmtime_r(&ahead, &parts);
    // The last second of the month after next, then the first second of the next one.
    const auto firstOfNext = TestScoreServer::Utc(parts.tm_year + 1900, parts.tm_mon + 2, 1, 0, 0, 0);
    // tm_mon counts from 0, so adding 2 names the month after the one reached, and for a December
    // it gives 13, which Utc has to carry into the next year. One second earlier is still the old
    // month.
    server.SetTime(firstOfNext - std::chrono::seconds(1));
    ASSERT_EQ(client.PostScore("100", Device(1)), 200);
    EXPECT_EQ(client.Top(Device(1))["DATA"]["USER_SCORE_MONTH"], 100);
    server.SetTime(firstOfNext);
    const json data = client.Top(Device(1))["DATA"];
    EXPECT_EQ(data["USER_SCORE_MONTH"], 0);
    EXPECT_EQ(data["USER_SCORE_TODAY"], 0);
    EXPECT_EQ(data["USER_SCORE_ALL_TIME"], 100);
}

TEST_P(ScoreServerStores, RefusesHostileInputAndChangesNothing) {
    ServerConfig config = Unlimited();
    // A ceiling far below the 32-bit range, so that 1000001 is refused for being one above it and
    // not for its size as a number.
    config.maxScore = 1000000;
    TestScoreServer server(config, MakeStore());
    Client client(server.Port());
    ASSERT_EQ(client.PostScore("50", Device(1), "Ann"), 200);
    // The whole answer is kept, boards included, so the comparison after the cases also notices an
    // extra entry from device 2 and not just a change to device 1.
    const json before = client.Top(Device(1));

    struct Case {
        const char* what;
        std::string score, device, nickname, game;
    };
    // Each case breaks a single field and leaves the others valid, so the refusal can be put down
    // to that field. The valid scores are 70, above the stored 50, so a submission wrongly
    // accepted would show. The literal with the control character is split because the hex escape
    // would otherwise take the following b as another digit.
    const std::vector<Case> cases = {
        {"negative score", "-5", Device(1), "", kGame},
        {"fractional score", "12.5", Device(1), "", kGame},
        {"exponent", "1e9", Device(1), "", kGame},
        {"beyond 32 bits", "2147483648", Device(1), "", kGame},
        {"above the ceiling", "1000001", Device(1), "", kGame},
        {"spaces", " 70", Device(1), "", kGame},
        {"empty score", "", Device(1), "", kGame},
        {"unknown game", "70", Device(1), "", "othergame"},
        {"uppercase device", "70", "0000000000000000000000000000000A", "", kGame},
        {"short device", "70", Device(1).substr(1), "", kGame},
        {"SQL in the device", "70", "' OR 1=1; DROP TABLE scores; --", "", kGame},
        {"control character", "70", Device(2), "Bo\x01" "b", kGame},
        {"invalid UTF-8", "70", Device(2), "Bo\xC3(", kGame},
        {"17 characters", "70", Device(2), "ABCDEFGHIJKLMNOPQ", kGame},
        {"only spaces", "70", Device(2), "    ", kGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 4xx status is demanded, which rules out a dropped connection (0) and an internal error
        // (5xx) as ways of refusing.
        const int status = client.PostScore(c.score, c.device, c.nickname, c.game);
        EXPECT_GE(status, 400);
        EXPECT_LT(status, 500);
    }
    EXPECT_EQ(client.PostNickname(Device(1), "\t"), 400);
    // 17 characters are one too many, for a rename as for a submission.
    EXPECT_EQ(client.PostNickname(Device(1), std::string(17, 'x')), 400);
    EXPECT_EQ(client.Top(Device(1)), before);

    // SQL text is only a nickname.
    const std::string sql = "'; DROP TABLE x;";
    // This text is 16 characters long, the longest name the limit allows, and it must be stored
    // and returned literally.
    ASSERT_EQ(client.PostNickname(Device(1), sql), 200);
    EXPECT_EQ(client.Top(Device(1))["DATA"]["NICKNAME"], sql);
    EXPECT_EQ(client.Top(Device(1))["DATA"]["USER_SCORE_TODAY"], 50);

    // 20 MB of form is refused before it is read.
    const std::string huge(20 << 20, 'x');
    auto res = client.Http().Post("/score", httplib::MultipartFormDataItems{{"score", "60", "", ""},
                                                                           {"game_name", kGame, "", ""},
                                                                           {"device_id", Device(1), "", ""},
                                                                           {"nickname", huge, "", ""}});
    if (res) {
        EXPECT_EQ(res->status, 413);  // the server may also close the connection first
    }
    // The oversized form carried the score 60, better than 50, so an unchanged 50 shows that
    // nothing of it was stored. It also shows that the server still answers.
    EXPECT_EQ(client.Top(Device(1))["DATA"]["USER_SCORE_TODAY"], 50);
}

TEST_P(ScoreServerStores, RanksManyTiedPlayersExactlyAsACountWould) {
    TestScoreServer server(Unlimited(), MakeStore());
    Client client(server.Port());
    // A fixed seed: the standard defines the generator's output, so the same ties come up on every
    // run and a failure can be repeated.
    std::mt19937 random(11);
    std::vector<int> best(300);
    for (int d = 0; d < 300; ++d) {
        best[d] = static_cast<int>(random() % 60);  // five players per score, on average
        // The nickname carries the device number, which lets the board check below tell tied
        // players apart.
        ASSERT_EQ(client.PostScore(std::to_string(best[d]), Device(d), "N" + std::to_string(d)), 200);
    }
    // The plain definition of a shared rank: the number of strictly greater scores, plus one. For
    // 59, 59 and 58 it gives 1, 1 and 3, so a tie leaves a gap after it.
    const auto above = [&](int score) { return std::count_if(best.begin(), best.end(), [score](int b) { return b > score; }); };
    // Every seventh device is asked for, 43 of the 300, which covers many different scores without
    // a request per player.
    for (int d = 0; d < 300; d += 7) {
        const json data = client.Top(Device(d))["DATA"];
        EXPECT_EQ(data["USER_RANK_ALL_TIME"], above(best[d]) + 1) << d;
        EXPECT_EQ(data["USER_RANK_TODAY"], above(best[d]) + 1) << d;
        EXPECT_EQ(data["USER_SCORE_WEEK"], best[d]) << d;
    }
    // The board: best first, equal scores by the greater device, each with its shared rank.
    std::vector<int> order(300);
    std::iota(order.begin(), order.end(), 0);
    // Comparing the numbers is the same as comparing the identifiers. No two devices are equal, so
    // the expected order is fully determined and std::sort need not be stable.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return best[a] != best[b] ? best[a] > best[b] : a > b; });
    const json board = client.Top(Device(0))["DATA"]["TOP_MONTH"];
    // 300 devices have a score, but a board is cut at 50 entries. The ranks are still counted over
    // all the players.
    ASSERT_EQ(board.size(), 50u);
    for (size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(board[i]["NICKNAME"], "N" + std::to_string(order[i])) << i;
        EXPECT_EQ(board[i]["MONTH"], best[order[i]]) << i;
        EXPECT_EQ(board[i]["rank"], above(best[order[i]]) + 1) << i;
    }
}

// Two servers on one store: the one that keeps its boards for an hour shows another server's
// new score only once a score of its own enters the board, and its own changes at once.
TEST_P(ScoreServerStores, BoardsComeFromMemoryUntilAScoreOrNameChangesThem) {
    // Declared before the servers, so that the folder is destroyed after they have let go of the
    // database in it.
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "scores.sqlite";
    // Each call opens another store on the same data, a shared file or the shared Redis. MakeStore
    // alone would not do for sqlite, where it names no file to share.
    const auto store = [&] { return GetParam() == "sqlite" ? TestScoreServer::Sqlite(file) : MakeStore(); };
    ServerConfig keeping = Unlimited();
    // An hour is far longer than the test, so a change seen through this server cannot come from
    // the interval running out.
    keeping.boardRefresh = std::chrono::hours(1);
    TestScoreServer cached(keeping, store());
    TestScoreServer other(Unlimited(), store());
    Client mine(cached.Port());
    Client theirs(other.Port());

    ASSERT_EQ(theirs.PostScore("100", Device(1), "Ann"), 200);
    // This read is what puts the one-entry board into the first server's memory.
    EXPECT_EQ(mine.Top(Device(1))["DATA"]["TOP_ALL_TIME"].size(), 1u);
    ASSERT_EQ(theirs.PostScore("200", Device(2), "Bob"), 200);
    json data = mine.Top(Device(2))["DATA"];
    EXPECT_EQ(data["TOP_ALL_TIME"].size(), 1u);  // the board as it was read
    EXPECT_EQ(data["USER_SCORE_ALL_TIME"], 200);  // the player's own line is always read
    // 200 is the highest score in the store, hence rank 1, although the board in the same answer
    // does not list this player yet.
    EXPECT_EQ(data["USER_RANK_ALL_TIME"], 1);

    ASSERT_EQ(mine.PostScore("50", Device(3), "Cleo"), 200);
    data = mine.Top(Device(3))["DATA"];
    // The new score is the lowest of the three, but it enters the board, so the board is read
    // again and brings in Bob's 200 too.
    ASSERT_EQ(data["TOP_ALL_TIME"].size(), 3u);
    EXPECT_EQ(data["TOP_ALL_TIME"][0]["NICKNAME"], "Bob");
    EXPECT_EQ(data["USER_RANK_ALL_TIME"], 3);

    ASSERT_EQ(theirs.PostNickname(Device(1), "Anna"), 200);
    // Index 1 is Ann, with 100 behind Bob's 200. The rename went through the other server, so the
    // kept board still has the old name.
    EXPECT_EQ(mine.Top(Device(3))["DATA"]["TOP_TODAY"][1]["NICKNAME"], "Ann");
    ASSERT_EQ(mine.PostNickname(Device(1), "Anne"), 200);
    EXPECT_EQ(mine.Top(Device(3))["DATA"]["TOP_TODAY"][1]["NICKNAME"], "Anne");
    // The other server is asked for its boards for the first time here, so it has no older copy to
    // answer from.
    EXPECT_EQ(theirs.Top(Device(3))["DATA"]["TOP_TODAY"][1]["NICKNAME"], "Anne");

    // Once its interval has passed a board is read again, whoever changed it.
    ServerConfig eager = Unlimited();
    // With an interval of 0 a kept board is out of date at once.
    eager.boardRefresh = std::chrono::milliseconds(0);
    TestScoreServer reading(eager, store());
    Client fresh(reading.Port());
    EXPECT_EQ(fresh.Top(Device(3))["DATA"]["TOP_WEEK"].size(), 3u);
    ASSERT_EQ(theirs.PostScore("10", Device(4), "Dan"), 200);
    EXPECT_EQ(fresh.Top(Device(3))["DATA"]["TOP_WEEK"].size(), 4u);
    // The score went in through another server, so the hourly copy stays at three entries while
    // the store already holds four.
    EXPECT_EQ(mine.Top(Device(3))["DATA"]["TOP_WEEK"].size(), 3u);
}

// The parameter also becomes the end of the test's name, so it has to consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ScoreServerStores, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

TEST(ScoreServer, LimitsTheRateOfOneDevice) {
    ServerConfig config;
    config.deviceBurst = 30;
    // 60 per minute refill one submission per second on top of the burst of 30. The upper bound of
    // 60 below therefore leaves the loop about 30 seconds to run.
    config.devicePerMinute = 60;
    // The posts share one address, so its limit is off and a refusal can only come from the
    // device's own limit.
    config.addressPerMinute = 0;
    TestScoreServer server(config);
    Client client(server.Port());
    int accepted = 0;
    int refused = 0;
    int best = 0;
    for (int i = 1; i <= 10000; ++i) {
        const int status = client.PostScore(std::to_string(i), Device(5));
        if (status == 200) {
            ++accepted;
            // The scores rise with i, so the last one accepted is also the best.
            best = i;
        } else if (status == 429) {
            ++refused;
        }
    }
    EXPECT_GE(accepted, 30);
    EXPECT_LE(accepted, 60);  // the burst, and what refills during the run
    // A lost connection or any other status is counted in neither number and makes the sum fall
    // short.
    EXPECT_EQ(accepted + refused, 10000);
    // Another device is not held back by the first one, and sees the best accepted score.
    EXPECT_EQ(client.PostScore("1", Device(6)), 200);
    const json board = client.Top(Device(6))["DATA"]["TOP_TODAY"];
    ASSERT_EQ(board.size(), 2u);
    // At least 30 posts were accepted, so this best is 30 or more and stands ahead of the other
    // device's 1.
    EXPECT_EQ(board[0]["TODAY"], best);
}

TEST(ScoreServer, LimitsTheRateOfOneAddress) {
    ServerConfig config;
    config.devicePerMinute = 0;
    config.addressBurst = 20;
    config.addressPerMinute = 60;
    TestScoreServer server(config);
    Client client(server.Port());
    int accepted = 0;
    // Each post comes from a new device, so the address is the one thing they have in common. The
    // comparison adds 1 for a 200 answer and 0 otherwise.
    for (int i = 0; i < 200; ++i) accepted += client.PostScore("5", Device(100 + i)) == 200;
    EXPECT_GE(accepted, 20);
    // One more is allowed per second after the burst of 20, so the bound gives the 200 posts about
    // ten seconds.
    EXPECT_LE(accepted, 30);
}

TEST(ScoreServer, ARestartKeepsTheBoards) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "scores.sqlite";
    {
        // The inner block destroys this server and its store before the file is opened again, so
        // the second server can know the score only from disk.
        TestScoreServer server(Unlimited(), TestScoreServer::Sqlite(file));
        Client client(server.Port());
        ASSERT_EQ(client.PostScore("777", Device(1), "Ann"), 200);
    }
    TestScoreServer server(Unlimited(), TestScoreServer::Sqlite(file));
    Client client(server.Port());
    const json data = client.Top(Device(1))["DATA"];
    EXPECT_EQ(data["USER_SCORE_ALL_TIME"], 777);
    EXPECT_EQ(data["TOP_TODAY"][0]["NICKNAME"], "Ann");
}

TEST(ScoreServer, RefusesADatabaseOfANewerSchema) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "scores.sqlite";
    // The store is created and closed again within this statement. It leaves a complete database
    // whose version can then be changed through SQLite directly.
    TestScoreServer::Sqlite(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // user_version is a number SQLite keeps in the file for the application's own use. Here it is
    // set beyond what the store knows.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::string error;
    // Opening must fail and give the reason through error, instead of working on tables it may
    // misread.
    EXPECT_FALSE(BrickVolley::Server::SqliteScoreStore::Open(file, error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST(ScoreServer, TwoServersOnOneRedisShowTheSameBoards) {
    // Declared first, so that Redis is still running while the two servers shut down.
    TestSupport::TestRedis redis;
    ASSERT_TRUE(redis.Running());
    TestScoreServer first(Unlimited(), redis.Store());
    TestScoreServer second(Unlimited(), redis.Store());
    ASSERT_EQ(Client(first.Port()).PostScore("300", Device(1), "Ann"), 200);
    ASSERT_EQ(Client(second.Port()).PostScore("400", Device(2), "Bob"), 200);
    EXPECT_EQ(Client(first.Port()).Top(Device(1)), Client(second.Port()).Top(Device(1)));
    // Two failed requests would also have compared equal above. The two entries prove that there
    // were real boards to compare.
    EXPECT_EQ(Client(first.Port()).Top(Device(1))["DATA"]["TOP_TODAY"].size(), 2u);
}

TEST(ScoreServer, RedisKeysCarryTheGameAsHashTag) {
    // Redis Cluster hashes just the part in braces, so the keys of one game fall into the same
    // slot, as commands and scripts over several keys require.
    EXPECT_EQ(BrickVolley::Server::RedisScoreStore::ScoresKey("brickvolley", "d20261224"), "bv:{brickvolley}:scores:d20261224");
    EXPECT_EQ(BrickVolley::Server::RedisScoreStore::NamesKey("brickvolley"), "bv:{brickvolley}:names");
}

TEST(ScoreServer, ServesTheMoreGamesListAndItsImages) {
    TestSupport::TempFolder folder;
    const std::string png = "\x89PNG fake bytes";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a server reads it.
    std::ofstream(folder.Path() / "banner.png", std::ios::binary) << png;
    std::ofstream(folder.Path() / "secret.txt") << "not an image";
    // Links are not followed, inside the folder or out of it.
    std::filesystem::create_symlink("/etc/passwd", folder.Path() / "passwd.png");
    std::filesystem::create_symlink(folder.Path() / "banner.png", folder.Path() / "link.png");
    // Three kinds of entry: the asking game itself, one with an image file from this folder, and
    // one with a full image address and no store links.
    std::ofstream(folder.Path() / "games.json") << R"({"GAMES": [
        {"GAME": "brickvolley", "IMAGE": "self.png", "ANDROID": "self"},
        {"GAME": "other", "IMAGE": "banner.png", "ANDROID": "https://example.com/a", "IOS": "https://example.com/i"},
        {"IMAGE": "https://cdn.example.com/x.png"}]})";
    ServerConfig config = Unlimited();
    config.moreGamesFolder = folder.Path();
    TestScoreServer server(config);
    httplib::Client http("127.0.0.1", server.Port());

    auto res = http.Get("/more-games?game=brickvolley");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json games = json::parse(res->body)["DATA"]["GAMES"];
    ASSERT_EQ(games.size(), 2u);  // its own entry is left out
    // A bare file name becomes an address under this server's /images/, while the full address of
    // the second game below is passed on as it is.
    EXPECT_EQ(games[0]["IMAGE"], server.Url("/images/banner.png"));
    EXPECT_EQ(games[0]["ANDROID"], "https://example.com/a");
    EXPECT_EQ(games[0]["IOS"], "https://example.com/i");
    EXPECT_EQ(games[1]["IMAGE"], "https://cdn.example.com/x.png");
    // A link missing in the list stays missing in the answer.
    EXPECT_FALSE(games[1].contains("IOS"));

    res = http.Get("/images/banner.png");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, png);
    // A file that is no image, an encoded step out of the folder, a dot file, a missing one and
    // two links. They share the status 404, so it does not reveal which of them exist.
    for (const char* path : {"/images/secret.txt", "/images/..%2Fgames.json", "/images/.hidden.png", "/images/none.png",
                             "/images/passwd.png", "/images/link.png"}) {
        SCOPED_TRACE(path);
        res = http.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
    res = http.Get("/more-games?game=unknown");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);

    // Behind a proxy the operator names the public address; the Host header is not copied.
    config.publicUrl = "https://scores.example.com";
    // A second server is started because the changed configuration is handed over at construction.
    TestScoreServer published(config);
    httplib::Client client("127.0.0.1", published.Port());
    // The request names a foreign host. If the server built image addresses from that header, it
    // would appear in the list.
    res = client.Get("/more-games?game=brickvolley", {{"Host", "evil.example.net"}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body)["DATA"]["GAMES"][0]["IMAGE"], "https://scores.example.com/images/banner.png");
}

TEST(ScoreServer, AnswersHealthAndLogsEveryRequest) {
    TestScoreServer server(Unlimited());
    httplib::Client http("127.0.0.1", server.Port());
    auto res = http.Get("/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body)["status"], "ok");
    res = http.Get("/nowhere");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // The line is written once the answer has gone out.
    for (int i = 0; i < 200 && server.LogCount() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Exactly two: the unknown path is logged as well, and no request is logged twice.
    EXPECT_EQ(server.LogCount(), 2u);
}

}  // namespace
