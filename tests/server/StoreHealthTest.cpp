// A store that cannot serve says so: a damaged SQLite file is refused at start and left as it
// was, /health answers 503 with the reason when the store cannot write or is gone, and ended
// periods are deleted in batches.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "server/SqliteScoreStore.h"
#include "support/TestScoreServer.h"
#include "support/TestWorld.h"

namespace {

using BrickVolley::Server::PeriodsAt;
using BrickVolley::Server::ServerConfig;
using BrickVolley::Server::SqliteScoreStore;
using nlohmann::json;
using TestSupport::TestScoreServer;

// Zero-padding to 32 hex digits plus the terminator fills the 33 bytes exactly: Device(1299) is 29
// zeros followed by 513. Different numbers give different ids, so each player gets a row of their
// own.
std::string Device(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

// Binary mode keeps the bytes as they are on disk, which the damage test needs for its exact
// comparison.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file with some hundreds of players, closed (its journal folded back into it).
void FillBoards(const std::filesystem::path& file, int players) {
    auto store = TestScoreServer::Sqlite(file);
    const auto periods = PeriodsAt(std::chrono::system_clock::now(), false);
    std::string error;
    // Scores rise with the index, so the last player leads: with 1300 players, number 1299 holds
    // 3897 points.
    for (int d = 0; d < players; ++d) {
        ASSERT_TRUE(store->SubmitScore("brickvolley", Device(d), d * 3, "Player", periods, error)) << error;
    }
}

// Reads through a connection of its own, not through the store. It gives -1 when no row comes
// back, so a query that failed cannot pass for a count of zero.
int64_t Count(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    const int64_t count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

TEST(StoreHealth, ADamagedDatabaseIsRefusedAtStartAndNeverWrittenInto) {
    struct Damage {
        const char* what;
        size_t offset;
        size_t length;
    };
    // The first 100 bytes are SQLite's file header. The second range covers bytes 12288 to 16383,
    // which is the fourth page when pages are 4096 bytes long.
    const Damage damages[] = {{"header", 0, 100}, {"a page of the boards", 4096 * 3, 4096}};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        TestSupport::TempFolder folder;
        const auto file = folder.Path() / "scores.sqlite";
        FillBoards(file, 400);
        std::string bytes = ReadAll(file);
        // Keeps the loop below inside the string; the second case needs more than 16384 bytes,
        // hence the 400 players.
        ASSERT_GT(bytes.size(), damage.offset + damage.length);
        // The pattern changes from byte to byte (0xA5, then 0xA2), so the range does not become
        // one repeated value.
        for (size_t i = 0; i < damage.length; ++i) bytes[damage.offset + i] = static_cast<char>(0xA5 ^ (i * 7));
        // The temporary stream is flushed and closed at the end of this statement, before the
        // store opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        std::string error;
        EXPECT_FALSE(SqliteScoreStore::Open(file, error));
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        // Compared with the damaged bytes, not the sound ones: a refusal must neither repair the
        // file nor write to it.
        EXPECT_EQ(ReadAll(file), bytes);
    }
}

TEST(StoreHealth, HealthSaysWhyALostRedisCannotServe) {
    auto redis = std::make_unique<TestSupport::TestRedis>();
    ASSERT_TRUE(redis->Running());
    TestScoreServer server({}, redis->Store());
    httplib::Client http("127.0.0.1", server.Port());
    http.set_read_timeout(10, 0);
    auto res = http.Get("/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The server keeps running with a store whose Redis has gone, so the next request must still
    // get an HTTP answer.
    redis.reset();  // stopped
    res = http.Get("/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    const json answer = json::parse(res->body);
    EXPECT_EQ(answer["store"], "redis");
    EXPECT_FALSE(answer["reason"].get<std::string>().empty()) << res->body;
}

TEST(StoreHealth, EndedPeriodsAreDeletedInBatchesAndTheRestKept) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "scores.sqlite";
    FillBoards(file, 1300);  // more than two batches
    const auto periods = PeriodsAt(std::chrono::system_clock::now(), false);
    {
        auto store = TestScoreServer::Sqlite(file);
        store->DropEnded(periods[0].endsAt);  // the day is over, the month too when it ends with it
        std::string error;
        // Index 0 is the period just dropped, where score 0 and rank 0 mean no entry. Index 3 is
        // the all-time board, where the top player must still have 3897 points and rank 1.
        const auto standing = store->StandingOf("brickvolley", Device(1299), periods, error);
        ASSERT_TRUE(standing) << error;
        EXPECT_EQ(standing->score[0], 0);
        EXPECT_EQ(standing->rank[0], 0);
        EXPECT_EQ(standing->score[3], 1299 * 3);
        EXPECT_EQ(standing->rank[3], 1);
    }
    EXPECT_EQ(Count(file, "SELECT COUNT(*) FROM scores WHERE period = '" + periods[0].id + "'"), 0);
    EXPECT_EQ(Count(file, "SELECT COUNT(*) FROM scores WHERE period = 'all'"), 1300);
}

}  // namespace
