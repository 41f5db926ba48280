// The Redis store against real redis-servers: addresses and passwords, a restart under pooled
// connections, a unix socket, and a three-master cluster with replicas (slots moving, a master killed).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "server/RedisScoreStore.h"
#include "server/ServerOptions.h"
#include "support/TestRedisCluster.h"
#include "support/TestScoreServer.h"

namespace {

using BrickVolley::Server::IScoreStore;
using BrickVolley::Server::ParseRedisUrl;
using BrickVolley::Server::RedisAddress;
using BrickVolley::Server::RedisKeySlot;
using BrickVolley::Server::RedisScoreStore;
using BrickVolley::Server::SpanPeriods;

// Runs RedisScoreStore against Redis processes the tests start themselves, first a single server,
// then a cluster. The helpers Submit, OwnScore and AllTime go through the store's interface, while
// cluster.Command asks a node directly, so what the store claims can be compared with what Redis
// holds. All helpers take the periods from Now() and treat its last entry as the all-time board.
// Tests that stop, restart or rearrange servers keep the same store object throughout, because its
// pooled connections and its map of the cluster are what must recover.
const std::string kGame = "brickvolley";

// 32 digits and the closing zero fill the 33 bytes. The digits are hexadecimal, so Device(10) ends
// in "0a".
std::string Device(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

// Worked out anew at each call, so a test that runs across the end of a period submits to the
// current one.
SpanPeriods Now() { return BrickVolley::Server::PeriodsAt(std::chrono::system_clock::now(), false); }

// A failure is recorded with its reason but does not stop the test, so the caller must assert the
// pointer before using it.
std::unique_ptr<IScoreStore> Connect(const RedisAddress& address) {
    std::string error;
    auto store = RedisScoreStore::Connect(address, error);
    EXPECT_TRUE(store) << error;
    return store;
}

// The device's own score on the all-time board, or -1 when the fetch fails.
int32_t OwnScore(IScoreStore& store, const std::string& device, const std::string& game = kGame) {
    std::string error;
    const auto standing = store.StandingOf(game, device, Now(), error);
    // -1 stands for a failed fetch only. A device without a score gives 0, and the restart test
    // relies on that difference.
    if (!standing) return -1;
    return standing->score.back();
}

// Each line of the all-time board as "nickname score".
std::vector<std::string> AllTime(IScoreStore& store, const std::string& game = kGame) {
    std::string error;
    // At most 50 lines come back, however many players the board has.
    const auto board = store.Top(game, Now().back().id, 50, error);
    // A failed fetch also ends in an empty list, so it is recorded here to keep it apart from an
    // empty board.
    EXPECT_TRUE(board) << error;
    std::vector<std::string> lines;
    if (board) {
        for (const auto& line : *board) lines.push_back(line.nickname + " " + std::to_string(line.score));
    }
    return lines;
}

bool Submit(IScoreStore& store, int device, int32_t score, const std::string& nickname = "Player",
            const std::string& game = kGame) {
    std::string error;
    const bool ok = store.SubmitScore(game, Device(device), score, nickname, Now(), error);
    // A refused submit is allowed, but it must come with a reason; whether the refusal matters is
    // left to the caller.
    EXPECT_TRUE(ok || !error.empty());
    return ok;
}

// An empty user means a login by password alone, without an ACL user.
TestSupport::TestRedis::Options Login(const std::string& user, const std::string& password) {
    TestSupport::TestRedis::Options options;
    options.user = user;
    options.password = password;
    return options;
}

TEST(RedisAddress, ParsesTheUrlsItServes) {
    struct Case {
        std::string url;
        std::string host;
        int port;
        std::string socket;
        std::string user;
        std::string password;
        std::string redacted;
    };
    const std::vector<Case> cases{
        {"redis://127.0.0.1:6380", "127.0.0.1", 6380, "", "", "", "redis://127.0.0.1:6380"},
        {"redis://scores.internal", "scores.internal", 6379, "", "", "", "redis://scores.internal:6379"},
        {"redis://:s3cret@10.0.0.5:7000", "10.0.0.5", 7000, "", "", "s3cret", "redis://:***@10.0.0.5:7000"},
        {"redis://game:p%40ss%3A1@h:1", "h", 1, "", "game", "p@ss:1", "redis://game:***@h:1"},
        {"redis://:p@ss@h:2", "h", 2, "", "", "p@ss", "redis://:***@h:2"},
        {"unix:///run/redis/redis.sock", "", 6379, "/run/redis/redis.sock", "", "", "unix:///run/redis/redis.sock"},
        {"unix://:pw@/tmp/r.sock", "", 6379, "/tmp/r.sock", "", "pw", "unix://:***@/tmp/r.sock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto address = ParseRedisUrl(c.url);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->unixSocket, c.socket);
        EXPECT_EQ(address->user, c.user);
        EXPECT_EQ(address->password, c.password);
        EXPECT_EQ(address->Redacted(), c.redacted);
    }
    // Refused are, among others, a missing host, ports outside 1 to 65535, an escape that is not
    // hexadecimal, a database number after the host, and a socket path that is not absolute. None
    // of them may fall back to a default.
    for (const std::string bad : {"redis://", "redis://:6379", "redis://h:0", "redis://h:99999", "redis://h:x",
                                  "redis://:@h:1", "redis://:p%zz@h:1", "redis://h/0", "unix://", "unix://relative.sock",
                                  "unix:///", "http://h:1", "redis:/h:1"}) {
        EXPECT_FALSE(ParseRedisUrl(bad)) << bad;
    }
}

TEST(RedisAddress, APasswordNeverReachesTheMessages) {
    // A store URL that does not parse is shown without its password.
    std::vector<std::string> args{"brickvolley-server", "--store", "redis://:hunter2@127.0.0.1:notaport"};
    // The pointers lead into the strings of args, so args must neither change nor go away before
    // the options have been parsed.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    int exitCode = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BrickVolley::Server::ParseServerOptions(static_cast<int>(argv.size()), argv.data(), exitCode));
    // Ends the capture begun above and returns what was written, so it has to come before the
    // checks that may print.
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 2);
    // This URL has no valid parts to rebuild, so everything before the @ is hidden and the text
    // reads ***@, not :***@ as it does for a URL that parses.
    EXPECT_NE(message.find("redis://***@127.0.0.1:notaport"), std::string::npos) << message;
    EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;

    // Nor does a server that cannot be reached, or refuses it.
    TestSupport::TestRedis redis(Login("", "right"));
    ASSERT_TRUE(redis.Running());
    // On the free port nothing listens, so connecting fails; on the other port Redis runs and
    // refuses the password. The two failures take different paths to a message, and neither may
    // quote the password.
    for (const int port : {TestSupport::FreePort(), redis.Port()}) {
        RedisAddress address = redis.Address();
        address.port = port;
        address.password = "hunter2";
        std::string error;
        EXPECT_FALSE(RedisScoreStore::Connect(address, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    }
}

TEST(RedisAddress, TheServerRefusedALoginShowsNoPassword) {
    TestSupport::TestRedis redis(Login("", "right"));
    ASSERT_TRUE(redis.Running());
    // Runs the real server program, so its whole output is checked and not just one returned
    // message. 2>&1 is needed because popen reads standard output only.
    const std::string command = std::string(BV_SERVER_BINARY) + " --listen 127.0.0.1:" + std::to_string(TestSupport::FreePort()) +
                                " --store redis://:hunter2@127.0.0.1:" + std::to_string(redis.Port()) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // Called after the output has been read to its end. It gives a wait status, not an exit code,
    // hence the macros. A refused login ends with 1, options that do not parse with 2.
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("redis://:***@127.0.0.1:" + std::to_string(redis.Port()) + ": redis at 127.0.0.1:"), std::string::npos)
        << output;
    EXPECT_NE(output.find("refused the login: WRONGPASS"), std::string::npos) << output;
    EXPECT_EQ(output.find("hunter2"), std::string::npos) << output;
}

TEST(RedisScoreStore, LogsInWithAPasswordOrAnAclUser) {
    // The second password contains the characters that separate the parts of a URL. It is handed
    // over in the address fields, so it must reach Redis unchanged.
    for (const TestSupport::TestRedis::Options& options :
         {Login("", "correct horse"), Login("scores", "battery:staple@1")}) {
        SCOPED_TRACE(options.user + " " + options.password);
        TestSupport::TestRedis redis(options);
        ASSERT_TRUE(redis.Running());
        auto store = Connect(redis.Address());
        ASSERT_TRUE(store);
        ASSERT_TRUE(Submit(*store, 1, 700, "Ann"));
        EXPECT_EQ(AllTime(*store), std::vector<std::string>{"Ann 700"});

        // The user is cleared together with the password, so the store sends no login at all and
        // Redis answers the first command with NOAUTH. The wrong password below does send a login,
        // which is refused as such.
        RedisAddress without = redis.Address();
        without.password.clear();
        without.user.clear();
        std::string error;
        EXPECT_FALSE(RedisScoreStore::Connect(without, error));
        EXPECT_NE(error.find("NOAUTH"), std::string::npos) << error;
        RedisAddress wrong = redis.Address();
        wrong.password = "wrong";
        EXPECT_FALSE(RedisScoreStore::Connect(wrong, error));
        EXPECT_NE(error.find("refused the login"), std::string::npos) << error;
    }
}

TEST(RedisScoreStore, ServesOverAUnixSocket) {
    TestSupport::TestRedis::Options withSocket;
    withSocket.unixSocket = true;
    TestSupport::TestRedis redis(withSocket);
    ASSERT_TRUE(redis.Running());
    // The socket path is absolute, so the URL gets its third slash from the path itself.
    const auto store = BrickVolley::Server::ParseStore("unix://" + redis.SocketPath());
    ASSERT_TRUE(store);
    auto overSocket = Connect(store->redisAddress);
    ASSERT_TRUE(overSocket);
    ASSERT_TRUE(Submit(*overSocket, 1, 450, "Sock"));
    // The same data as over TCP.
    auto overTcp = Connect(redis.Address());
    ASSERT_TRUE(overTcp);
    EXPECT_EQ(AllTime(*overTcp), std::vector<std::string>{"Sock 450"});
}

TEST(RedisScoreStore, EveryRequestAfterARedisRestartSucceeds) {
    TestSupport::TestRedis redis;
    ASSERT_TRUE(redis.Running());
    auto store = Connect(redis.Address());
    ASSERT_TRUE(store);
    // Several request threads at once leave several connections in the pool.
    std::vector<std::thread> threads;
    std::atomic<int> done{0};
    // Eight threads with 20 submits each make 160. Each thread has its own device and rising
    // scores, from 100 to 119.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) done += Submit(*store, t, 100 + i) ? 1 : 0;
        });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(done.load(), 160);

    // The restart cuts every pooled connection while the store still holds them. Each dead one is
    // met by some later request, which has to try again on a fresh connection instead of reporting
    // the failure; hence ten submits in a row and not only one.
    ASSERT_TRUE(redis.Restart());
    for (int i = 0; i < 10; ++i) {
        std::string error;
        EXPECT_TRUE(store->SubmitScore(kGame, Device(100 + i), 1000 + i, "After", Now(), error)) << i << ": " << error;
    }
    // Device(109) had the last of the ten submits, 1000 + 9.
    EXPECT_EQ(OwnScore(*store, Device(109)), 1009);
    std::string error;
    EXPECT_TRUE(store->IsHealthy(error)) << error;

    // The same again with health checks and fetches first: reads are retried as well.
    ASSERT_TRUE(redis.Restart());
    EXPECT_TRUE(store->IsHealthy(error)) << error;
    // Restarted once more, since the health check may already have replaced a dead connection, and
    // here the fetch is to be the first to meet one.
    ASSERT_TRUE(redis.Restart());
    // The restarted Redis is empty, so the score is 0. A value of -1 would mean that the fetch
    // itself had failed.
    EXPECT_EQ(OwnScore(*store, Device(109)), 0);
}

TEST(RedisScoreStore, ASingleRedisThatIsGoneFailsWithAReason) {
    auto redis = std::make_unique<TestSupport::TestRedis>();
    ASSERT_TRUE(redis->Running());
    auto store = Connect(redis->Address());
    ASSERT_TRUE(store);
    // Stops the server for good. Retrying cannot help now, so the store has to give up and name
    // the address it could not reach.
    redis.reset();
    std::string error;
    EXPECT_FALSE(store->SubmitScore(kGame, Device(1), 5, "Ann", Now(), error));
    EXPECT_NE(error.find("cannot reach redis at 127.0.0.1:"), std::string::npos) << error;
    EXPECT_FALSE(store->IsHealthy(error));
}

// Games whose keys live on different masters, one per master.
std::vector<std::string> GamesOnEveryMaster(const TestSupport::TestRedisCluster& cluster) {
    std::map<int, std::string> byMaster;
    // The map holds one game per master's port, and emplace keeps the first game found for it. The
    // search ends at three masters or after 1000 names, so the caller must check that it got
    // three.
    for (int i = 0; byMaster.size() < 3 && i < 1000; ++i) {
        const std::string game = "game" + std::to_string(i);
        byMaster.emplace(cluster.MasterOf(RedisKeySlot(RedisScoreStore::NamesKey(game))), game);
    }
    std::vector<std::string> games;
    for (const auto& [port, game] : byMaster) games.push_back(game);
    return games;
}

TEST(RedisCluster, KeySlotsAreTheClustersOwn) {
    TestSupport::TestRedisCluster cluster;
    ASSERT_TRUE(cluster.Running()) << "redis-server and redis-cli are needed (scripts/setup installs them)";
    // 0x31C3 is 12739, already below the 16384 slots, so the remainder changes nothing here.
    EXPECT_EQ(RedisKeySlot("123456789"), 0x31C3 % 16384);
    // The braces cover the rules for hash tags: only the text between the first { and the next }
    // counts, so foo{bar}{zap} has the slot of bar and foo{{bar}}zap that of "{bar". An empty pair
    // as in foo{}{bar} means that the whole key counts.
    for (const std::string key : {"foo", "bar", "123456789", "{user1000}.following", "foo{}{bar}", "foo{{bar}}zap",
                                  "foo{bar}{zap}", "{", "}{x}", "bv:{brickvolley}:names", "bv:{brickvolley}:scores:all",
                                  "\xc3\xa9t\xc3\xa9"}) {
        // Redis works out the same slot itself, and since Command returns text, the number is
        // compared as text.
        EXPECT_EQ(std::to_string(RedisKeySlot(key)), cluster.Command(cluster.Ports()[0], {"CLUSTER", "KEYSLOT", key})) << key;
    }
    // One board's keys share a slot, so its pipelines never cross nodes.
    EXPECT_EQ(RedisKeySlot(RedisScoreStore::NamesKey(kGame)), RedisKeySlot(RedisScoreStore::ScoresKey(kGame, "d20270105")));
}

TEST(RedisCluster, AnyNodeLeadsToEveryGamesBoard) {
    TestSupport::TestRedisCluster cluster;
    ASSERT_TRUE(cluster.Running());
    const std::vector<std::string> games = GamesOnEveryMaster(cluster);
    ASSERT_EQ(games.size(), 3u);
    // Masters and replicas alike as the one address given.
    for (size_t seed = 0; seed < cluster.Ports().size(); ++seed) {
        // A new store for each node, so each one starts out knowing only that single address. A
        // replica, or a master without the game's slot, must lead it to the right place.
        auto store = Connect(cluster.Address(cluster.Ports()[seed]));
        ASSERT_TRUE(store);
        for (const std::string& game : games) {
            // The seed's number serves as device, score and name, so the full board shows which
            // node's submit is missing, if one is.
            ASSERT_TRUE(Submit(*store, static_cast<int>(seed), static_cast<int32_t>(100 + seed), "P" + std::to_string(seed), game));
        }
    }
    auto store = Connect(cluster.Address(cluster.Ports()[5]));
    ASSERT_TRUE(store);
    for (const std::string& game : games) {
        EXPECT_EQ(AllTime(*store, game),
                  (std::vector<std::string>{"P5 105", "P4 104", "P3 103", "P2 102", "P1 101", "P0 100"}));
        // Each board is where the cluster says its slot is.
        const int owner = cluster.MasterOf(RedisKeySlot(RedisScoreStore::NamesKey(game)));
        // Asked of the owner itself, past the store. A node that does not own the slot would
        // answer with a redirection instead of 1.
        EXPECT_EQ(cluster.Command(owner, {"EXISTS", RedisScoreStore::NamesKey(game)}), "1") << game;
    }
    std::string error;
    EXPECT_TRUE(store->IsHealthy(error)) << error;
}

TEST(RedisCluster, FollowsABoardWhileItsSlotMovesToAnotherMaster) {
    TestSupport::TestRedisCluster cluster;
    ASSERT_TRUE(cluster.Running());
    const int slot = RedisKeySlot(RedisScoreStore::NamesKey(kGame));
    const int source = cluster.MasterOf(slot);
    int target = 0;
    std::vector<int> masters;
    for (const int port : cluster.Ports()) {
        if (cluster.Command(port, {"ROLE"}) != "master") continue;
        masters.push_back(port);
        // Either of the two other masters will do as the target; the last one found is taken.
        if (port != source) target = port;
    }
    ASSERT_EQ(masters.size(), 3u);
    auto store = Connect(cluster.Address(source));
    ASSERT_TRUE(store);
    ASSERT_TRUE(Submit(*store, 1, 300, "Ann"));
    ASSERT_TRUE(Submit(*store, 2, 200, "Bob"));

    // Half moved: the names are on the target already, the scores still on the source (ASK).
    const std::string sourceId = cluster.Command(source, {"CLUSTER", "MYID"});
    const std::string targetId = cluster.Command(target, {"CLUSTER", "MYID"});
    const std::string slotText = std::to_string(slot);
    // The target has to be ready to import before the source starts to send clients there; in the
    // other order it could turn away a request that the source had just redirected to it.
    ASSERT_EQ(cluster.Command(target, {"CLUSTER", "SETSLOT", slotText, "IMPORTING", sourceId}), "OK");
    ASSERT_EQ(cluster.Command(source, {"CLUSTER", "SETSLOT", slotText, "MIGRATING", targetId}), "OK");
    // Moves the names key alone, with database 0 and a limit of 5000 ms. The slot still belongs to
    // the source, which answers for the scores itself and sends requests for the names to the
    // target with ASK.
    ASSERT_EQ(cluster.Command(source, {"MIGRATE", "127.0.0.1", std::to_string(target), RedisScoreStore::NamesKey(kGame), "0", "5000"}), "OK");
    EXPECT_EQ(AllTime(*store), (std::vector<std::string>{"Ann 300", "Bob 200"}));
    std::string error;
    // Now writes in the same state: the nickname touches only the key that has moved, while the
    // submit needs keys on both masters.
    ASSERT_TRUE(store->SetNickname(kGame, Device(2), "Bobby", error)) << error;
    ASSERT_TRUE(Submit(*store, 3, 250, "Cleo"));
    EXPECT_EQ(AllTime(*store), (std::vector<std::string>{"Ann 300", "Cleo 250", "Bobby 200"}));

    // Moved: the store's map still names the source, which answers MOVED.
    for (const auto& period : Now()) {
        const std::string key = RedisScoreStore::ScoresKey(kGame, period.id);
        ASSERT_EQ(cluster.Command(source, {"MIGRATE", "127.0.0.1", std::to_string(target), key, "0", "5000"}), "OK") << key;
    }
    // The target learns first that the slot is its own. If the source were told first, it would
    // redirect to a target that still pointed back to the source.
    for (const int port : {target, source}) {
        ASSERT_EQ(cluster.Command(port, {"CLUSTER", "SETSLOT", slotText, "NODE", targetId}), "OK");
    }
    // Tells the third master too, without waiting for the news to spread through the cluster.
    // Source and target merely hear it again.
    for (const int port : masters) cluster.Command(port, {"CLUSTER", "SETSLOT", slotText, "NODE", targetId});
    ASSERT_EQ(cluster.MasterOf(slot), target);
    // An rfind at position 0 checks how the text starts. This makes sure that the source really
    // redirects, so the fetch below has to follow a MOVED.
    EXPECT_EQ(cluster.Command(source, {"EXISTS", RedisScoreStore::NamesKey(kGame)}).rfind("MOVED ", 0), 0u);
    EXPECT_EQ(AllTime(*store), (std::vector<std::string>{"Ann 300", "Cleo 250", "Bobby 200"}));
    ASSERT_TRUE(Submit(*store, 4, 900, "Dan"));
    EXPECT_EQ(AllTime(*store), (std::vector<std::string>{"Dan 900", "Ann 300", "Cleo 250", "Bobby 200"}));
    // Read from the target directly, so the submit is known to have arrived there.
    EXPECT_EQ(cluster.Command(target, {"HGET", RedisScoreStore::NamesKey(kGame), Device(4)}), "Dan");
}

TEST(RedisCluster, AKilledMasterLosesNoAcknowledgedScore) {
    TestSupport::TestRedisCluster cluster;
    ASSERT_TRUE(cluster.Running());
    const int slot = RedisKeySlot(RedisScoreStore::NamesKey(kGame));
    const int victim = cluster.MasterOf(slot);
    // The address given to the store must not be the master that is about to die, so that the node
    // it was started from stays reachable.
    auto store = Connect(cluster.Address(cluster.Ports()[0] == victim ? cluster.Ports()[1] : cluster.Ports()[0]));
    ASSERT_TRUE(store);

    // Four request threads submit new players; the master of the board dies after the first
    // 200 are in, and the submits go on until 200 more are acknowledged (or a minute passed).
    std::mutex mutex;
    // The mutex guards this map and lastError while the threads run; the counters and the flag are
    // atomic.
    std::map<int, int32_t> acknowledged;
    std::atomic<int> next{0};
    std::atomic<int> afterKill{0};
    std::atomic<bool> killed{false};
    std::string lastError;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            while (afterKill < 200 && std::chrono::steady_clock::now() < until) {
                // Each attempt takes a new device, also after a failure, so no later submit can
                // hide the loss of an earlier one.
                const int device = next++;
                // Read before the submit, so afterKill counts only submits that began after the
                // master was gone, not one that was already under way.
                const bool wasKilled = killed;
                std::string error;
                if (store->SubmitScore(kGame, Device(device), 1000 + device, "P", Now(), error)) {
                    std::lock_guard lock(mutex);
                    // Noted only after the store has reported success. A failed submit may or may
                    // not be on the board, and the test makes no claim about it.
                    acknowledged[device] = 1000 + device;
                    if (wasKilled) ++afterKill;
                } else {
                    std::lock_guard lock(mutex);
                    lastError = error;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        });
    }
    while (!killed && std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(mutex);
            // Counts and kills under the mutex, so no thread can add to the map in between. killed
            // is set after the kill, which keeps afterKill from counting too early.
            if (acknowledged.size() >= 200) {
                cluster.Kill(victim);
                killed = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& thread : threads) thread.join();
    // Fails if the first 200 submits did not get in within the minute; the rest would then prove
    // nothing about a lost master.
    ASSERT_TRUE(killed);
    EXPECT_GE(afterKill.load(), 200) << lastError;
    // The slot has a new owner, so a replica has taken over and the submits did not go to the old
    // master.
    EXPECT_NE(cluster.MasterOf(slot), victim);

    // The boards answer, and every acknowledged score is on them.
    int lost = 0;
    for (const auto& [device, score] : acknowledged) {
        // A failed fetch gives -1, which never equals a score of 1000 or more, so it counts as
        // lost as well.
        if (OwnScore(*store, Device(device)) != score) ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << acknowledged.size();
    // AllTime asks for 50 lines, so a full page is expected although at least 400 players were
    // acknowledged.
    EXPECT_EQ(AllTime(*store).size(), 50u);
    std::string error;
    EXPECT_TRUE(store->IsHealthy(error)) << error;
}

}  // namespace
